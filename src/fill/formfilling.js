// Part of the fields script (formfields.js opens its closure; FieldScripts joins the parts in
// order).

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

