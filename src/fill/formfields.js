// The program's view of a page's form fields. Runs in the application world of every frame,
// so the page can neither see nor replace it; a frame of another site is reached through
// messages between the copies in each frame. A field is named by a key that survives
// reloads: the steps through its frames and shadow hosts, then its own step, joined by ">":
//   #id        element (or frame) with a stable id
//   @name:n    the n-th element of that name (":n" left out for the first); a radio group by
//              its first button
//   :n         the n-th frame of its document
//   %step      a shadow host (any of the steps above): what follows is inside its shadow root
//   $kind:n    the n-th field of a kind (input, textarea, editable, select, checkbox, radio,
//              file) of its document or shadow root
//   body       the whole document of a frame in design mode or with an editable body
// Ids, names and kinds are URI-encoded, so the separators never occur inside a step.
if (!window.quorvelFields) {
window.quorvelFields = (function () {
// The console lines for the program carry a token that never leaves this world; the messages
// between frames, which the pages can see, carry another.
const reportToken = '@REPORT_TOKEN@';
const token = '@FRAME_TOKEN@';
const textInputTypes = new Set(['', 'text', 'email', 'password', 'search', 'url', 'tel', 'number']);
const choiceTypes = new Set(['checkbox', 'radio', 'file']);
const enc = encodeURIComponent;
const dec = decodeURIComponent;
const frameAnswerMs = 1500;

const typeOf = el => (el.getAttribute('type') || '').toLowerCase();

function isTextInput(el) {
    return el.tagName === 'INPUT' && textInputTypes.has(typeOf(el));
}

function isChoice(el) {
    return el.tagName === 'SELECT' || (el.tagName === 'INPUT' && choiceTypes.has(typeOf(el)));
}

function isWholeDocument(el) {
    return el.tagName === 'BODY' || el.tagName === 'HTML';
}

// The element above, across the border of a shadow root.
function parentAcross(el) {
    if (el.parentElement)
        return el.parentElement;
    const root = el.getRootNode();
    return root && root.host ? root.host : null;
}

// The editing host of an element inside a rich editor, or the element itself.
function editableRoot(el) {
    if (!el)
        return null;
    const doc = el.ownerDocument;
    if (doc.designMode === 'on' || (doc.body && doc.body.isContentEditable && el !== doc.body &&
                                    doc.body.contains(el)))
        return doc.body;
    if (el.isContentEditable) {
        while (el.parentElement && el.parentElement.isContentEditable)
            el = el.parentElement;
    }
    return el;
}

function isEditable(el) {
    if (!el || el.nodeType !== 1)
        return false;
    if (el.tagName === 'TEXTAREA' || isTextInput(el))
        return !el.disabled && !el.readOnly;
    if (isWholeDocument(el))
        return el.ownerDocument.designMode === 'on' || el.isContentEditable;
    return el.isContentEditable;
}

function isField(el) {
    return isEditable(el) || (!!el && el.nodeType === 1 && isChoice(el) && !el.disabled);
}

function stableId(id) {
    // Ids that engines number afresh on every load are no use as keys.
    return !!id && !/\d{4,}|^:|^ember\d|^ext-gen|^yui_/.test(id);
}

function framesOf(root) {
    return Array.from(root.querySelectorAll('iframe,frame'));
}

function innerDocument(frame) {
    try {
        return frame.contentDocument;
    } catch (e) {
        return null; // a frame of another site
    }
}

function kindOf(el) {
    if (el.tagName === 'TEXTAREA')
        return 'textarea';
    if (el.tagName === 'SELECT')
        return 'select';
    if (el.tagName === 'INPUT')
        return choiceTypes.has(typeOf(el)) ? typeOf(el) : 'input';
    return 'editable';
}

function elementsOfKind(root, kind) {
    if (kind === 'textarea' || kind === 'select')
        return Array.from(root.querySelectorAll(kind));
    if (kind === 'input')
        return Array.from(root.querySelectorAll('input')).filter(isTextInput);
    if (choiceTypes.has(kind))
        return Array.from(root.querySelectorAll('input')).filter(e => typeOf(e) === kind);
    return Array.from(root.querySelectorAll('[contenteditable]'))
        .filter(e => e.isContentEditable && !(e.parentElement && e.parentElement.isContentEditable));
}

function named(root, name) {
    return Array.from(root.querySelectorAll('[name="' + CSS.escape(name) + '"]'));
}

// The buttons of a radio group: same name, same form.
function radioGroup(el) {
    const name = el.getAttribute('name');
    if (!name)
        return [el];
    return named(el.getRootNode(), name).filter(e => e.tagName === 'INPUT' && typeOf(e) === 'radio' &&
                                                     e.form === el.form);
}

// A radio group is one field, named by its first button.
function fieldOf(el) {
    return el.tagName === 'INPUT' && typeOf(el) === 'radio' ? radioGroup(el)[0] : el;
}

function frameStep(frame) {
    if (stableId(frame.id))
        return '#' + enc(frame.id);
    if (frame.name)
        return '@' + enc(frame.name);
    return ':' + framesOf(frame.getRootNode()).indexOf(frame);
}

function elementStep(el) {
    const root = el.getRootNode();
    if (isWholeDocument(el))
        return 'body';
    if (stableId(el.id) && root.getElementById(el.id) === el)
        return '#' + enc(el.id);
    const name = el.getAttribute('name');
    if (name) {
        const n = named(root, name).indexOf(el);
        return '@' + enc(name) + (n > 0 ? ':' + n : '');
    }
    const kind = kindOf(el);
    return '$' + kind + ':' + elementsOfKind(root, kind).indexOf(el);
}

// The hops from the document of this frame to an element: frames and shadow hosts, outermost
// first.
function hopsTo(el) {
    const hops = [];
    for (let root = el.getRootNode(); root && root.host; root = root.host.getRootNode())
        hops.unshift({host: root.host});
    return hops;
}

function hopStep(hop) {
    return hop.frame ? frameStep(hop.frame) : '%' + elementStep(hop.host);
}

function keyOf(el, hops) {
    return hops.map(hopStep).concat([elementStep(el)]).join('>');
}

function numbered(step) {
    const at = step.lastIndexOf(':');
    return at < 0 ? [dec(step), 0] : [dec(step.slice(0, at)), Number(step.slice(at + 1))];
}

function findFrame(root, step) {
    const frames = framesOf(root);
    if (step[0] === '#')
        return frames.find(f => f.id === dec(step.slice(1))) || null;
    if (step[0] === '@')
        return frames.find(f => f.name === dec(step.slice(1))) || null;
    return frames[Number(step.slice(1))] || null;
}

function findElement(root, step) {
    if (step === 'body')
        return root.body || null;
    if (step[0] === '#')
        return root.getElementById(dec(step.slice(1)));
    if (step[0] === '@') {
        const [name, n] = numbered(step.slice(1));
        return named(root, name)[n] || null;
    }
    if (step[0] === '$') {
        const [kind, n] = numbered(step.slice(1));
        return elementsOfKind(root, kind)[n] || null;
    }
    return null;
}

// The field of a key with the hops leading to it; {frame, rest} when the way goes on in a
// frame of another site; null when this page has no such field.
function resolve(key) {
    const steps = key.split('>');
    let root = document;
    const hops = [];
    for (let i = 0; i < steps.length - 1; ++i) {
        const step = steps[i];
        if (step[0] === '%') {
            const host = findElement(root, step.slice(1));
            if (!host || !host.shadowRoot)
                return null;
            hops.push({host});
            root = host.shadowRoot;
            continue;
        }
        const frame = findFrame(root, step);
        if (!frame)
            return null;
        const inner = innerDocument(frame);
        if (!inner)
            return {hops, frame, rest: steps.slice(i + 1).join('>')};
        hops.push({frame});
        root = inner;
    }
    const el = findElement(root, steps[steps.length - 1]);
    return isField(el) ? {el: fieldOf(el), hops} : null;
}

// Whether people can see the element: not hidden, not of no size, not placed off the page,
// not transparent, not clipped away by what holds it, not marked hidden for screen readers.
function isShown(el) {
    const win = el.ownerDocument.defaultView;
    if (!win || !el.getClientRects().length)
        return false;
    const style = win.getComputedStyle(el);
    if (style.visibility !== 'visible' || style.display === 'none')
        return false;
    let rect = el.getBoundingClientRect();
    if (rect.width < 4 || rect.height < 4)
        return false;
    if (rect.right + win.scrollX <= 0 || rect.bottom + win.scrollY <= 0)
        return false;
    let opacity = 1;
    for (let e = el; e; e = parentAcross(e)) {
        if (e.getAttribute('aria-hidden') === 'true' || e.hidden)
            return false;
        const s = win.getComputedStyle(e);
        opacity *= Number(s.opacity);
        if (e !== el && s.overflow !== 'visible') {
            const box = e.getBoundingClientRect();
            const left = Math.max(rect.left, box.left), right = Math.min(rect.right, box.right);
            const top = Math.max(rect.top, box.top), bottom = Math.min(rect.bottom, box.bottom);
            if (right - left < 4 || bottom - top < 4)
                return false;
            rect = {left, right, top, bottom};
        }
        if (s.clip && s.clip.startsWith('rect(') && s.position === 'absolute' &&
            /rect\(0px,? 0px,? 0px,? 0px\)|rect\(1px,? 1px,? 1px,? 1px\)/.test(s.clip))
            return false;
    }
    return opacity >= 0.1;
}

// Check boxes, radio buttons and file fields are often drawn by their labels instead.
function isFieldShown(el, hops) {
    for (const hop of hops) {
        if (hop.frame && !isShown(hop.frame))
            return false;
    }
    if (isWholeDocument(el))
        return true;
    if (!(el.tagName === 'INPUT' && choiceTypes.has(typeOf(el))))
        return isShown(el);
    const seen = typeOf(el) === 'radio' ? radioGroup(el) : [el];
    return seen.some(e => isShown(e) || Array.from(e.labels || []).some(label => isShown(label)));
}

const clean = text => (text || '').replace(/\s+/g, ' ').trim();

function labelText(el) {
    return el.labels && el.labels.length ? clean(el.labels[0].innerText) : '';
}

// What the page calls the field, for the user to read.
function labelOf(el, hops) {
    const last = hops.length ? hops[hops.length - 1] : null;
    const target = isWholeDocument(el) && last && last.frame ? last.frame : el;
    const labelled = target.getAttribute('aria-labelledby');
    const byId = labelled && target.getRootNode().getElementById(labelled.split(/\s+/)[0]);
    const fieldset = target.tagName === 'INPUT' && typeOf(target) === 'radio' && target.closest('fieldset');
    const legend = fieldset && fieldset.querySelector('legend');
    const candidates = [
        legend ? legend.innerText : '',
        labelText(target),
        target.getAttribute('aria-label'), byId ? byId.innerText : '',
        target.getAttribute('placeholder'), target.getAttribute('title'),
        target.getAttribute('name'), target.id,
    ];
    const found = candidates.map(clean).find(text => text.length > 0);
    if (found)
        return found.slice(0, 60);
    return target.tagName === 'TEXTAREA' ? 'Text area' : target.tagName === 'INPUT' ? 'Input'
        : target.tagName === 'SELECT' ? 'List' : 'Editor';
}

// Everything a field tells about itself, for guessing what belongs in it.
function hintsOf(el, hops) {
    const parts = [labelOf(el, hops)];
    const last = hops.length ? hops[hops.length - 1] : null;
    const target = isWholeDocument(el) && last && last.frame ? last.frame : el;
    for (const name of ['name', 'id', 'placeholder', 'aria-label', 'title', 'autocomplete', 'class'])
        parts.push(target.getAttribute(name) || '');
    if (target.form && target.form.getAttribute('role') === 'search')
        parts.push('search');
    if (target.closest('[role=search]'))
        parts.push('search');
    return clean(parts.join(' '));
}

function fieldKind(el) {
    if (isWholeDocument(el) || el.isContentEditable)
        return 'editor';
    if (el.tagName === 'TEXTAREA')
        return 'textarea';
    if (el.tagName === 'SELECT')
        return 'select';
    const type = typeOf(el);
    if (choiceTypes.has(type) || type === 'password' || type === 'email' || type === 'search')
        return type;
    return 'input';
}

// The options of a list or a radio group, each with its visible text and its value.
function optionsOf(el) {
    if (el.tagName === 'SELECT')
        return Array.from(el.options).slice(0, 500).map(o => ({text: clean(o.text), value: o.value}));
    if (el.tagName === 'INPUT' && typeOf(el) === 'radio')
        return radioGroup(el).map(r => ({text: labelText(r), value: r.value}));
    return [];
}

function describe(el, hops) {
    return {field: keyOf(el, hops), label: labelOf(el, hops), hints: hintsOf(el, hops),
            kind: fieldKind(el), shown: isFieldShown(el, hops), options: optionsOf(el)};
}

// The frame element of this document whose window is the given one.
function frameOfWindow(source) {
    const walk = root => {
        for (const frame of framesOf(root)) {
            if (frame.contentWindow === source)
                return frame;
        }
        for (const host of Array.from(root.querySelectorAll('*')).filter(e => e.shadowRoot)) {
            const found = walk(host.shadowRoot);
            if (found)
                return found;
        }
        return null;
    };
    return walk(document);
}

// The place of a frame of this document, as a key's steps.
function framePath(frame) {
    return hopsTo(frame).map(hopStep).concat([frameStep(frame)]).join('>');
}

const childFocus = new WeakMap(); // frame of another site -> the field focused in it

// The field that has the keyboard focus, through frames and shadow roots.
function focusedField() {
    let root = document;
    const hops = [];
    for (;;) {
        let active = root.activeElement;
        while (active && active.shadowRoot && active.shadowRoot.activeElement) {
            hops.push({host: active});
            active = active.shadowRoot.activeElement;
        }
        if (active && (active.tagName === 'IFRAME' || active.tagName === 'FRAME')) {
            const inner = innerDocument(active);
            if (!inner) {
                const inChild = childFocus.get(active);
                if (!inChild)
                    return null;
                const path = hops.concat([{frame: active}]).map(hopStep).join('>');
                return Object.assign({}, inChild, {field: path + '>' + inChild.field});
            }
            hops.push({frame: active});
            root = inner;
            continue;
        }
        const el = editableRoot(active);
        return isEditable(el) ? describe(el, hops) : null;
    }
}

// Where an element stands in the whole page: the places of its hops, then its own.
function placeOf(el, hops) {
    const indexIn = e => Array.prototype.indexOf.call(e.getRootNode().querySelectorAll('*'), e);
    return hops.map(h => indexIn(h.frame || h.host)).concat([indexIn(el)]);
}

function comparePlaces(a, b) {
    for (let i = 0; i < Math.min(a.length, b.length); ++i) {
        if (a[i] !== b[i])
            return a[i] - b[i];
    }
    return a.length - b.length;
}

// ---------------------------------------------------------------------------------------------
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

// ---------------------------------------------------------------------------------------------
// Filling, the way a user's typing and clicking would: the native setters, then the events.

function fire(el, type, init) {
    const win = el.ownerDocument.defaultView;
    const Kind = type === 'input' ? win.InputEvent : win.Event;
    el.dispatchEvent(new Kind(type, Object.assign({bubbles: true, composed: type === 'input'}, init)));
}

function setText(el, text) {
    const win = el.ownerDocument.defaultView;
    const proto = el.tagName === 'TEXTAREA' ? win.HTMLTextAreaElement.prototype
                                            : win.HTMLInputElement.prototype;
    const expected = el.tagName === 'TEXTAREA' ? text.replace(/\r\n?/g, '\n')
                                               : text.replace(/[\r\n]+/g, ' ');
    Object.getOwnPropertyDescriptor(proto, 'value').set.call(el, expected);
    fire(el, 'input', {inputType: 'insertReplacementText', data: expected});
    fire(el, 'change', {});
    return el.value === expected ? 'filled' : 'refused';
}

function selectContent(el) {
    const doc = el.ownerDocument;
    const range = doc.createRange();
    range.selectNodeContents(el);
    const selection = doc.getSelection();
    selection.removeAllRanges();
    selection.addRange(range);
}

// A rich editor takes the body as it takes a paste: given the markup in a paste event, which
// editors that keep their own model handle themselves; one that leaves it to the browser gets
// it inserted in place of its content.
function setRich(el, markup, text) {
    const doc = el.ownerDocument;
    const win = doc.defaultView;
    if (isWholeDocument(el))
        win.focus();
    el.focus();
    selectContent(el);
    // Editors that keep their own selection take it from this event, which the engine would
    // only send later.
    doc.dispatchEvent(new win.Event('selectionchange'));
    const data = new win.DataTransfer();
    data.setData('text/html', markup);
    data.setData('text/plain', text);
    const target = doc.activeElement && el.contains(doc.activeElement) ? doc.activeElement : el;
    const paste = new win.ClipboardEvent('paste', {clipboardData: data, bubbles: true,
                                                   cancelable: true, composed: true});
    if (!target.dispatchEvent(paste))
        return 'filled';
    if (!doc.execCommand('insertHTML', false, markup)) {
        el.innerHTML = markup;
        fire(el, 'input', {inputType: 'insertFromPaste'});
    }
    return 'filled';
}

const sameText = (a, b) => clean(a).toLowerCase() === clean(b).toLowerCase();

function setOption(el, choice) {
    const options = Array.from(el.options);
    const option = options.find(o => sameText(o.text, choice.text)) ||
                   options.find(o => o.value === choice.value);
    if (!option)
        return 'nomatch';
    if (!option.selected) {
        const win = el.ownerDocument.defaultView;
        Object.getOwnPropertyDescriptor(win.HTMLSelectElement.prototype, 'value').set.call(el, option.value);
        option.selected = true;
        fire(el, 'input', {});
        fire(el, 'change', {});
    }
    return 'filled';
}

// A click is what a user gives a radio button or a check box: it fires click, input and
// change, which the page's scripts listen to.
function setChecked(el, wanted) {
    if (el.checked !== wanted)
        el.click();
    return el.checked === wanted ? 'filled' : 'refused';
}

function setRadio(el, choice) {
    const group = radioGroup(el);
    const radio = group.find(r => r.value === choice.value && choice.value !== '') ||
                  group.find(r => sameText(labelText(r), choice.text));
    return radio ? setChecked(radio, true) : 'nomatch';
}

function setFile(el, file) {
    const win = el.ownerDocument.defaultView;
    const bytes = Uint8Array.from(atob(file.data), c => c.charCodeAt(0));
    const data = new win.DataTransfer();
    data.items.add(new win.File([bytes], file.name, {type: file.type || ''}));
    el.files = data.files;
    fire(el, 'input', {});
    fire(el, 'change', {});
    return el.files.length === 1 ? 'filled' : 'refused';
}

function mark(el, hops) {
    const last = hops.length ? hops[hops.length - 1] : null;
    const target = isWholeDocument(el) && last && last.frame ? last.frame : el;
    const before = [target.style.outline, target.style.outlineOffset];
    target.style.outline = '3px solid #2e9d4b';
    target.style.outlineOffset = '1px';
    setTimeout(() => {
        target.style.outline = before[0];
        target.style.outlineOffset = before[1];
    }, 1500);
}

// One job: {field, text} for a text field, {field, markup, text} for an editor,
// {field, choice: {kind, text, value}} for a list, a radio group or a check box,
// {field, file: {name, type, data}} for a file field. Answers "filled", "missing", "hidden",
// "nomatch" (no such option), "refused" (the page undid it) or "unsuited".
function fillOne(job) {
    const found = resolve(job.field);
    if (!found)
        return 'missing';
    if (found.frame)
        return found;
    const {el, hops} = found;
    if (!isFieldShown(el, hops))
        return 'hidden';
    let state = 'unsuited';
    if (job.choice) {
        if (el.tagName === 'SELECT' && job.choice.kind === 'option')
            state = setOption(el, job.choice);
        else if (typeOf(el) === 'radio' && job.choice.kind === 'radio')
            state = setRadio(el, job.choice);
        else if (typeOf(el) === 'checkbox' && job.choice.kind === 'checkbox')
            state = setChecked(el, job.choice.value === 'on');
    } else if (job.file) {
        if (typeOf(el) === 'file')
            state = setFile(el, job.file);
    } else if (isEditable(el)) {
        if (el.tagName === 'INPUT' || el.tagName === 'TEXTAREA')
            state = setText(el, job.text);
        else
            state = setRich(el, job.markup !== undefined ? job.markup : escapeText(job.text), job.text);
    }
    if (state === 'filled')
        mark(el, hops);
    return state;
}

function escapeText(text) {
    const div = document.createElement('div');
    div.textContent = text;
    return div.innerHTML.replace(/\r?\n/g, '<br>');
}

// Fills the jobs in document order; the answer is one state per job, in the order given.
function fillHere(jobs) {
    const placed = jobs.map((job, i) => {
        const found = resolve(job.field);
        return {i, place: found && found.el ? placeOf(found.el, found.hops) : [Infinity]};
    });
    placed.sort((a, b) => comparePlaces(a.place, b.place));
    const states = new Array(jobs.length);
    const distant = [];
    const active = document.activeElement;
    for (const {i} of placed) {
        const state = fillOne(jobs[i]);
        if (typeof state === 'string')
            states[i] = state;
        else
            distant.push({i, frame: state.frame, job: Object.assign({}, jobs[i], {field: state.rest})});
    }
    if (active && active !== document.activeElement && active.focus)
        active.focus();
    return collect(distant, (part, answered) => askFrame(part.frame, {op: 'fill', job: part.job}, answered),
                   answers => {
        answers.forEach((answer, n) => { states[distant[n].i] = answer || 'missing'; });
        return states;
    });
}

function fill(jobs) {
    return start(fillHere(jobs));
}

// ---------------------------------------------------------------------------------------------
// What the user does: the choices made in the page are reported to the program, through the
// frames above up to the page's own, which writes them to the console under the token.

function report(message) {
    if (window.parent === window)
        console.log(reportToken + ' ' + JSON.stringify(message));
    else
        window.parent.postMessage(Object.assign({quorvel: token}, message), '*');
}

function choiceOf(el) {
    if (el.tagName === 'SELECT') {
        const option = el.options[el.selectedIndex];
        return option ? {kind: 'option', text: clean(option.text), value: option.value} : null;
    }
    const type = typeOf(el);
    if (type === 'radio')
        return el.checked ? {kind: 'radio', text: labelText(el), value: el.value} : null;
    if (type === 'checkbox')
        return {kind: 'checkbox', text: '', value: el.checked ? 'on' : 'off'};
    if (type === 'file')
        return el.files.length ? {kind: 'file', text: el.files[0].name, value: ''} : null;
    return null;
}

function noteChoice(event) {
    if (!event.isTrusted)
        return;
    const el = event.composedPath()[0];
    if (!el || el.nodeType !== 1 || !isChoice(el))
        return;
    const choice = choiceOf(el);
    if (!choice)
        return;
    const field = fieldOf(el);
    const hops = hopsTo(field);
    report({op: 'choice', field: keyOf(field, hops), label: labelOf(field, hops), choice});
}

function noteFocus(event) {
    if (!event.isTrusted || window.parent === window)
        return;
    const field = focusedField();
    if (field)
        window.parent.postMessage({quorvel: token, op: 'focus', field}, '*');
}

function onMessage(event) {
    const data = event.data;
    if (!data || data.quorvel !== token)
        return;
    if (data.op === 'survey' || data.op === 'fill') {
        if (event.source !== window.parent)
            return;
        const request = data.op === 'survey' ? surveyHere(null) : fillHere([data.job]);
        waitFor(request, answer => event.source.postMessage(
            {quorvel: token, op: 'answer', id: data.id,
             answer: data.op === 'survey' ? answer : answer[0]}, event.origin));
        return;
    }
    const frame = frameOfWindow(event.source);
    if (!frame)
        return;
    if (data.op === 'answer') {
        const answered = waiting.get(data.id);
        if (answered)
            answered(data.answer);
    } else if (data.op === 'focus') {
        childFocus.set(frame, data.field);
        noteFocus({isTrusted: true});
    } else if (data.op === 'choice') {
        report({op: 'choice', field: framePath(frame) + '>' + data.field, label: data.label,
                choice: data.choice});
    }
}

document.addEventListener('input', noteChoice, true);
document.addEventListener('focusin', noteFocus, true);
window.addEventListener('message', onMessage);

return {focusedField, survey, fill, poll};
})();
}
