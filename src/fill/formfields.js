// The program's view of a page's form fields. Runs in the application world, so the page
// can neither see nor replace it. A field is named by a key that survives reloads: the steps
// through its frames, then its own step, joined by ">":
//   #id        element (or frame) with a stable id
//   @name:n    the n-th element of that name (":n" left out for the first)
//   :n         the n-th frame of its document
//   $kind:n    the n-th input, textarea or editor ("editable") of its document
//   body       the whole document of a frame in design mode or with an editable body
// Ids, names and kinds are URI-encoded, so the separators never occur inside a step.
const textInputTypes = new Set(['', 'text', 'email', 'password', 'search', 'url', 'tel', 'number']);
const enc = encodeURIComponent;
const dec = decodeURIComponent;

function isTextInput(el) {
    return el.tagName === 'INPUT' && textInputTypes.has((el.getAttribute('type') || '').toLowerCase());
}

function isWholeDocument(el) {
    return el.tagName === 'BODY' || el.tagName === 'HTML';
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

function stableId(id) {
    // Ids that engines number afresh on every load are no use as keys.
    return !!id && !/\d{4,}|^:|^ember\d|^ext-gen|^yui_/.test(id);
}

function framesOf(doc) {
    return Array.from(doc.querySelectorAll('iframe,frame'));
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
    return el.tagName === 'INPUT' ? 'input' : 'editable';
}

function elementsOfKind(doc, kind) {
    if (kind === 'textarea')
        return Array.from(doc.getElementsByTagName('textarea'));
    if (kind === 'input')
        return Array.from(doc.getElementsByTagName('input')).filter(isTextInput);
    return Array.from(doc.querySelectorAll('[contenteditable]'))
        .filter(e => e.isContentEditable && !(e.parentElement && e.parentElement.isContentEditable));
}

function frameStep(frame) {
    if (stableId(frame.id))
        return '#' + enc(frame.id);
    if (frame.name)
        return '@' + enc(frame.name);
    return ':' + framesOf(frame.ownerDocument).indexOf(frame);
}

function elementStep(el) {
    const doc = el.ownerDocument;
    if (isWholeDocument(el))
        return 'body';
    if (stableId(el.id) && doc.getElementById(el.id) === el)
        return '#' + enc(el.id);
    const name = el.getAttribute('name');
    if (name) {
        const n = Array.from(doc.getElementsByName(name)).indexOf(el);
        return '@' + enc(name) + (n > 0 ? ':' + n : '');
    }
    const kind = kindOf(el);
    return '$' + kind + ':' + elementsOfKind(doc, kind).indexOf(el);
}

function keyOf(el, frames) {
    return frames.map(frameStep).concat([elementStep(el)]).join('>');
}

function numbered(step) {
    const at = step.lastIndexOf(':');
    return at < 0 ? [dec(step), 0] : [dec(step.slice(0, at)), Number(step.slice(at + 1))];
}

function findFrame(doc, step) {
    const frames = framesOf(doc);
    if (step[0] === '#')
        return frames.find(f => f.id === dec(step.slice(1))) || null;
    if (step[0] === '@')
        return frames.find(f => f.name === dec(step.slice(1))) || null;
    return frames[Number(step.slice(1))] || null;
}

function findElement(doc, step) {
    if (step === 'body')
        return doc.body;
    if (step[0] === '#')
        return doc.getElementById(dec(step.slice(1)));
    if (step[0] === '@') {
        const [name, n] = numbered(step.slice(1));
        return doc.getElementsByName(name)[n] || null;
    }
    if (step[0] === '$') {
        const [kind, n] = numbered(step.slice(1));
        return elementsOfKind(doc, kind)[n] || null;
    }
    return null;
}

// The field of a key with the frames leading to it, or null when the page has no such
// editable field.
function resolve(key) {
    const steps = key.split('>');
    let doc = document;
    const frames = [];
    for (const step of steps.slice(0, -1)) {
        const frame = findFrame(doc, step);
        const inner = frame && innerDocument(frame);
        if (!inner)
            return null;
        frames.push(frame);
        doc = inner;
    }
    const el = findElement(doc, steps[steps.length - 1]);
    return isEditable(el) ? {el, frames} : null;
}

function isShown(el) {
    if (!el.getClientRects().length)
        return false;
    const style = el.ownerDocument.defaultView.getComputedStyle(el);
    return style.visibility !== 'hidden' && style.display !== 'none';
}

const clean = text => (text || '').replace(/\s+/g, ' ').trim();

// What the page calls the field, for the user to read.
function labelOf(el, frames) {
    const target = isWholeDocument(el) && frames.length ? frames[frames.length - 1] : el;
    const labelled = target.getAttribute('aria-labelledby');
    const byId = labelled && target.ownerDocument.getElementById(labelled.split(/\s+/)[0]);
    const candidates = [
        target.labels && target.labels.length ? target.labels[0].innerText : '',
        target.getAttribute('aria-label'), byId ? byId.innerText : '',
        target.getAttribute('placeholder'), target.getAttribute('title'),
        target.getAttribute('name'), target.id,
    ];
    const found = candidates.map(clean).find(text => text.length > 0);
    if (found)
        return found.slice(0, 60);
    return target.tagName === 'TEXTAREA' ? 'Text area' : target.tagName === 'INPUT' ? 'Input' : 'Editor';
}

// Everything a field tells about itself, for guessing what belongs in it.
function hintsOf(el, frames) {
    const parts = [labelOf(el, frames)];
    const targets = isWholeDocument(el) && frames.length ? [frames[frames.length - 1]] : [el];
    for (const t of targets) {
        for (const name of ['name', 'id', 'placeholder', 'aria-label', 'title', 'autocomplete', 'class'])
            parts.push(t.getAttribute(name) || '');
    }
    return clean(parts.join(' '));
}

function fieldKind(el) {
    if (isWholeDocument(el) || el.isContentEditable)
        return 'editor';
    if (el.tagName === 'TEXTAREA')
        return 'textarea';
    const type = (el.getAttribute('type') || '').toLowerCase();
    return type === 'password' ? 'password' : type === 'email' ? 'email' : 'input';
}

function describe(el, frames) {
    return {field: keyOf(el, frames), label: labelOf(el, frames), hints: hintsOf(el, frames),
            kind: fieldKind(el)};
}

// The field that has the keyboard focus, through same-site frames.
function focusedField() {
    let doc = document;
    const frames = [];
    for (;;) {
        const active = doc.activeElement;
        if (active && (active.tagName === 'IFRAME' || active.tagName === 'FRAME')) {
            const inner = innerDocument(active);
            if (!inner)
                return null;
            frames.push(active);
            doc = inner;
            continue;
        }
        const el = editableRoot(active);
        return isEditable(el) ? describe(el, frames) : null;
    }
}

// Where an element stands in the whole page: its frames' places, then its own.
function placeOf(el, frames) {
    const place = frames.map(f => Array.prototype.indexOf.call(f.ownerDocument.getElementsByTagName('*'), f));
    place.push(Array.prototype.indexOf.call(el.ownerDocument.getElementsByTagName('*'), el));
    return place;
}

function comparePlaces(a, b) {
    for (let i = 0; i < Math.min(a.length, b.length); ++i) {
        if (a[i] !== b[i])
            return a[i] - b[i];
    }
    return a.length - b.length;
}

// The keys of the fields the page has, in document order.
function locate(keys) {
    const found = [];
    for (const key of keys) {
        const field = resolve(key);
        if (field)
            found.push({key, place: placeOf(field.el, field.frames)});
    }
    found.sort((a, b) => comparePlaces(a.place, b.place));
    return found.map(f => f.key);
}

// Every visible editable field of the page and its same-site frames, in document order.
function candidates() {
    const list = [];
    const walk = (doc, frames) => {
        if (doc.designMode === 'on' || (doc.body && doc.body.isContentEditable)) {
            if (frames.length && isShown(frames[frames.length - 1]))
                list.push(describe(doc.body, frames));
            return;
        }
        for (const el of Array.from(doc.getElementsByTagName('*'))) {
            if (el.tagName === 'IFRAME' || el.tagName === 'FRAME') {
                const inner = innerDocument(el);
                if (inner && isShown(el))
                    walk(inner, frames.concat([el]));
            } else if (isEditable(el) && editableRoot(el) === el && isShown(el)) {
                list.push(describe(el, frames));
            }
        }
    };
    walk(document, []);
    return list;
}

function selectContent(el) {
    if (el.tagName === 'INPUT' || el.tagName === 'TEXTAREA') {
        el.select();
        return;
    }
    const doc = el.ownerDocument;
    const range = doc.createRange();
    range.selectNodeContents(el);
    const selection = doc.getSelection();
    selection.removeAllRanges();
    selection.addRange(range);
}

function mark(el, frames) {
    const target = isWholeDocument(el) && frames.length ? frames[frames.length - 1] : el;
    const before = [target.style.outline, target.style.outlineOffset];
    target.style.outline = '3px solid #2e9d4b';
    target.style.outlineOffset = '1px';
    setTimeout(() => {
        target.style.outline = before[0];
        target.style.outlineOffset = before[1];
    }, 1500);
}

// Gives the field the focus with its whole content selected, so that a paste replaces it,
// and marks it. "wait" while the page itself has not got the keyboard yet.
function prepare(key) {
    if (!document.hasFocus())
        return 'wait';
    const field = resolve(key);
    if (!field)
        return 'missing';
    const {el, frames} = field;
    for (const frame of frames)
        frame.focus();
    if (isWholeDocument(el) && el.ownerDocument.defaultView)
        el.ownerDocument.defaultView.focus();
    el.focus();
    selectContent(el);
    const focused = editableRoot(el.ownerDocument.activeElement) === el;
    if (focused)
        mark(el, frames);
    return focused ? 'ready' : 'unfocused';
}
