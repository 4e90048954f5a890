// The last part of the fields script (formfields.js opens its closure; FieldScripts joins the
// parts in order): it closes the closure with what the program calls.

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
