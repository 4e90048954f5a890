/*
 * Wraps the field's style in a proxy that answers the password-character hint with '*' and passes
 * every other hint on to its base style.
 */
#include "PasswordMask.h"

#include <QLineEdit>
#include <QProxyStyle>

namespace quorvel {

namespace {

class AsteriskStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void maskWithAsterisks(QLineEdit *field)
{
    auto *style = new AsteriskStyle;
    // The field owns the style, so it is deleted with the field.
    style->setParent(field);
    field->setStyle(style);
}

} // namespace quorvel
