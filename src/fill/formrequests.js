// Part of the fields script (formfields.js opens its closure; FieldScripts joins the parts in
// order).

// Requests that may need the frames of other sites: answered at once when they don't, else
// kept under a ticket that the program asks about again.

let nextId = 1;
const waiting = new Map(); // request id -> function taking the answer of a frame

function askFrame(frame, message, answered) {
    const id = token + ':' + (nextId++);
    let origin = '*';
    try {
        origin = new URL(frame.getAttribute('src') || 'about:blank', frame.baseURI).origin;
    } catch (e) {
    }
    const timer = setTimeout(() => {
        waiting.delete(id);
        answered(null);
    }, frameAnswerMs);
    waiting.set(id, answer => {
        clearTimeout(timer);
        waiting.delete(id);
        answered(answer);
    });
    if (!frame.contentWindow || origin === 'null' || origin === '*') {
        waiting.get(id)(null);
        return;
    }
    frame.contentWindow.postMessage(Object.assign({quorvel: token, id}, message), origin);
}

// Runs a request whose parts answer through done(part, answer); the ticket's answer is final
// once every part has answered.
function collect(parts, run, finalAnswer) {
    const ticket = 't' + (nextId++);
    const state = {left: parts.length, answers: new Array(parts.length)};
    parts.forEach((part, i) => run(part, answer => {
        state.answers[i] = answer;
        --state.left;
    }));
    return {ticket, state, finalAnswer};
}

function answerOf(request) {
    if (request.state.left > 0)
        return {ticket: request.ticket, done: false};
    return {done: true, answer: request.finalAnswer(request.state.answers)};
}

const requests = new Map();

function poll(ticket) {
    const request = requests.get(ticket);
    if (!request)
        return {done: true, answer: null};
    const answer = answerOf(request);
    if (answer.done)
        requests.delete(ticket);
    return answer;
}

function start(request) {
    const answer = answerOf(request);
    if (!answer.done)
        requests.set(request.ticket, request);
    return answer;
}

// Every field of this document, its shadow roots and frames of this site, in document order;
// frames of other sites answer through done with their fields under the frame's steps.
function surveyHere(done) {
    const list = [];
    const distant = [];
    const walk = (root, hops) => {
        const doc = root.ownerDocument || root;
        if (root === doc && (doc.designMode === 'on' || (doc.body && doc.body.isContentEditable))) {
            if (hops.length)
                list.push(describe(doc.body, hops));
            return;
        }
        for (const el of Array.from(root.querySelectorAll('*'))) {
            if (el.tagName === 'IFRAME' || el.tagName === 'FRAME') {
                const inner = innerDocument(el);
                if (inner)
                    walk(inner, hops.concat([{frame: el}]));
                else if (isShown(el))
                    distant.push({frame: el, prefix: hops.concat([{frame: el}]).map(hopStep).join('>')});
                continue;
            }
            if (el.shadowRoot)
                walk(el.shadowRoot, hops.concat([{host: el}]));
            if (isChoice(el) && !el.disabled) {
                if (fieldOf(el) === el)
                    list.push(describe(el, hops));
            } else if (isEditable(el) && editableRoot(el) === el) {
                list.push(describe(el, hops));
            }
        }
    };
    walk(document, []);
    const request = collect(distant, (part, answered) => askFrame(part.frame, {op: 'survey'}, answered),
                            answers => {
        answers.forEach((fields, i) => {
            for (const field of fields || [])
                list.push(Object.assign({}, field, {field: distant[i].prefix + '>' + field.field}));
        });
        return list;
    });
    if (done)
        waitFor(request, done);
    return request;
}

function waitFor(request, done) {
    if (request.state.left === 0)
        return done(request.finalAnswer(request.state.answers));
    const check = setInterval(() => {
        if (request.state.left === 0) {
            clearInterval(check);
            done(request.finalAnswer(request.state.answers));
        }
    }, 10);
}

function survey() {
    return start(surveyHere(null));
}

