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
//
// The script is one closure kept in four files by what they do: this one (keys, what people
// see, labels), formrequests.js (requests answered by frames of other sites), formfilling.js
// (filling) and formchoices.js (the choices the user makes); FieldScripts joins them in order.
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

