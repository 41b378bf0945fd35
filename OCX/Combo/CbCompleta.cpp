/*
 * Runs a control that holds two boxes, each an edit field with a list, and routes its members to
 * the one in use, which box() picks by m_active. Keys pass through eventFilter() first: typed()
 * lets a KeyPress handler change or drop the character, then completes it from the list, hides it
 * behind the mask or leaves it to the field through deliver(). Under a mask, m_hiddenText holds
 * the real text while the field shows mask characters, and editChanged() shortens it when the
 * field shrinks. Setters report through notify(), which stays silent while m_loading is set.
 */
#include "CbCompleta.h"

#include "ColourNumber.h"
#include "ControlError.h"
#include "ControlServer.h"
#include "InnerCombo.h"
#include "PropertyBag.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

constexpr qint16 Backspace = 8;
constexpr qint16 Enter = 13;

// Blanks only, as the old platform trimmed.
QString trimBlanks(const QString& text)
{
    // The two ends close in and first never passes last, so a text of blanks gives an empty
    // string. For "  ab " first stops at 2 and last at 4, giving "ab"; tabs are kept.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

QChar charOf(qint16 key)
{
    // Codes from 0x8000 up are negative as qint16; going through quint16 brings back the same code
    // unit, so -21504 becomes 0xAC00 again.
    return QChar(char16_t(quint16(key)));
}

// A character typed into the box: one code unit of text, not Tab or Delete,
// and not a shortcut (those are left to the edit field: copy, paste, undo).
bool isTypedKey(const QKeyEvent* event)
{
    if (event->text().size() != 1)
        return false;
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        return false;
    const char16_t c = event->text().at(0).unicode();
    if (c == u'\t' || c == 0x7f)
        return false;
    return !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// The key code that goes with a character a handler put in place of the typed one.
Qt::Key keyOf(qint16 key)
{
    switch (key) {
    case Backspace:
        return Qt::Key_Backspace;
    case Enter:
        return Qt::Key_Return;
    case 27:
        return Qt::Key_Escape;
    default:
        break;
    }
    // Qt numbers its Latin-1 keys by the upper-case character: 'a' (97) gives 0x41, Qt::Key_A. A
    // character whose upper case lies above 0xff, such as 'ÿ', gets Key_unknown.
    const QChar upper = charOf(key).toUpper();
    return upper.unicode() >= 0x20 && upper.unicode() <= 0xff ? Qt::Key(upper.unicode()) : Qt::Key_unknown;
}

} // namespace

CbCompleta::CbCompleta(QWidget* parent)
    : QWidget(parent), m_corGanhaFoco(ColourNumber::WindowBackground),
      m_corPerdeFoco(ColourNumber::WindowBackground)
{
    ControlServer::controlCreated();
    auto* dropDown = new DropDownCombo(this);
    dropDown->setObjectName(QStringLiteral("Combo(0)"));
    auto* simple = new SimpleCombo(this);
    simple->setObjectName(QStringLiteral("Combo(1)"));
    simple->hide();
    m_boxes = {dropDown, simple};
    for (InnerCombo* b : m_boxes) {
        b->keyTarget()->installEventFilter(this);
        // textChanged also fires for setText() calls, so the hidden text is cut to length after
        // changes made by code as well as by the user.
        connect(b->edit(), &QLineEdit::textChanged, this, [this, b] { editChanged(b); });
        b->onPicked = [this](int) { emit Click(); };
    }
    setFocusProxy(dropDown);
    fit();
}

CbCompleta::~CbCompleta()
{
    ControlServer::controlDestroyed();
}

// --- Properties and methods, in the order of the interface

quint32 CbCompleta::BackColor() const
{
    return box().backColour();
}

void CbCompleta::setBackColor(quint32 colour)
{
    checkColour(colour);
    box().setBackColour(colour);
    notify("BackColor");
}

QString CbCompleta::Text() const
{
    return masked() ? m_hiddenText : box().edit()->text();
}

void CbCompleta::setText(const QString& text)
{
    applyText(text);
    notify("Text");
}

QVariant CbCompleta::RemoveItem(qint16 Index)
{
    box().removeItem(Index);
    return QVariant();
}

void CbCompleta::setCharacterSenha(const QString& mask)
{
    // A character outside the basic plane takes two code units, and cutting between them would
    // leave half a pair. An empty mask stays empty, which turns masking off.
    const qsizetype length = mask.size() > 1 && mask.at(0).isHighSurrogate() ? 2 : 1;
    m_characterSenha = mask.left(length);
    notify("CharacterSenha");
}

void CbCompleta::AddItem(const QString& Item, const QVariant& Index)
{
    int row = box().count();
    if (Index.isValid()) {
        bool ok = false;
        row = Index.toInt(&ok);
        if (!ok)
            throw ControlError::box(ControlError::TypeMismatch);
    }
    box().insertItem(row, Item);
    m_newIndex = qint16(box().count() - 1);
}

qint16 CbCompleta::ListCount() const
{
    return qint16(box().count());
}

QVariant CbCompleta::Clear()
{
    box().clear();
    return QVariant();
}

qint32 CbCompleta::ListIndex() const
{
    return box().selected();
}

void CbCompleta::setListIndex(qint32 index)
{
    if (index < -1)
        throw ControlError::custom(QStringLiteral("O Valor atribuido  de (") + QString::number(index) +
                                   QStringLiteral(") não existe."));
    box().select(index);
    if (index >= 0)
        emit Click();
}

QFont CbCompleta::Font() const
{
    return box().widget()->font();
}

void CbCompleta::setBoxFont(const QFont& font)
{
    box().widget()->setFont(font);
    fit();
    notify("Font");
}

bool CbCompleta::Enabled() const
{
    // Asked relative to the control, so a disabled form or control does not make this read false
    // and get saved as Enabled = false.
    return box().widget()->isEnabledTo(this);
}

void CbCompleta::setBoxEnabled(bool enabled)
{
    box().widget()->setEnabled(enabled);
    notify("Enabled");
}

quint32 CbCompleta::ForeColor() const
{
    return box().foreColour();
}

void CbCompleta::setForeColor(quint32 colour)
{
    checkColour(colour);
    box().setForeColour(colour);
    notify("ForeColor");
}

bool CbCompleta::Locked() const
{
    return box().locked();
}

void CbCompleta::setLocked(bool locked)
{
    box().setLocked(locked);
    notify("Locked");
}

void CbCompleta::setEstilo(mEst estilo)
{
    // The box left behind keeps its own items, text, font and colours; activate() copies nothing
    // across. A number outside the enum is stored but leaves the box in use as it is.
    m_estilo = estilo;
    if (estilo == mEst::Padao)
        activate(0);
    else if (estilo == mEst::Caixa_Texto)
        activate(1);
    notify("Estilo");
}

void CbCompleta::setAntevisar(sText antevisar)
{
    m_antevisar = antevisar;
    // Sim is 0 here but 1 in sCor, so a saved 0 means completion on, yet colour change off in
    // setMudar_Cor().
    if (antevisar == sText::Sim)
        m_completionOn = true;
    else if (antevisar == sText::Nao)
        m_completionOn = false;
    notify("Antevisar");
}

qint32 CbCompleta::ItemData(qint32 Index) const
{
    if (Index < 0)
        throw ControlError::custom(QStringLiteral("O Índice de entrada (") + QString::number(Index) +
                                   QStringLiteral(") não existe."));
    return box().itemData(Index);
}

void CbCompleta::setItemData(qint32 Index, qint32 value)
{
    if (Index == -1)
        throw ControlError::custom(QStringLiteral("O Índice de entrada (") + QString::number(Index) +
                                   QStringLiteral(") não existe."));
    box().setItemData(Index, value);
    notify("ItemData");
}

void CbCompleta::setCorGanhaFoco(quint32 colour)
{
    checkColour(colour);
    m_corGanhaFoco = colour;
    notify("CorGanhaFoco");
}

void CbCompleta::setCorPerdeFoco(quint32 colour)
{
    checkColour(colour);
    m_corPerdeFoco = colour;
    notify("CorPerdeFoco");
}

void CbCompleta::setMudar_Cor(sCor mudarCor)
{
    m_mudarCor = mudarCor;
    if (mudarCor == sCor::Nao)
        m_colourChangeOn = false;
    else if (mudarCor == sCor::Sim)
        m_colourChangeOn = true;
    notify("Mudar_Cor");
}

QString CbCompleta::List(qint16 Index) const
{
    return box().itemText(Index);
}

void CbCompleta::setList(qint16 Index, const QString& text)
{
    try {
        box().setItemText(Index, text);
        const int row = box().selected();
        applyText(row >= 0 ? box().itemText(row) : QString());
    } catch (const ControlError& error) {
        throw ControlError(error.number(), QStringLiteral("Propriedade Antevisar"),
                           QStringLiteral("Argumento inválido"), error.description());
    }
    notify("List");
    notify("Text");
}

qint16 CbCompleta::SelStart() const
{
    const QLineEdit* field = box().edit();
    return qint16(field->hasSelectedText() ? field->selectionStart() : field->cursorPosition());
}

void CbCompleta::setSelStart(qint16 start)
{
    if (start < 0)
        throw ControlError::box(ControlError::InvalidValue);
    QLineEdit* field = box().edit();
    // Moving the caret drops the selection, so a caller sets SelStart before SelLength.
    field->setCursorPosition(qMin(int(start), int(field->text().size())));
    notify("SelStart");
}

qint16 CbCompleta::SelLength() const
{
    return qint16(box().edit()->selectionLength());
}

void CbCompleta::setSelLength(qint16 length)
{
    if (length < 0)
        throw ControlError::box(ControlError::InvalidValue);
    QLineEdit* field = box().edit();
    const int start = SelStart();
    // Clipped to the end of the text: with 6 characters, start 4 and length 10 this selects 2.
    field->setSelection(start, qMin(int(length), int(field->text().size()) - start));
    notify("SelLength");
}

// --- The boxes

QWidget* CbCompleta::Combo(int index) const
{
    return index == 0 || index == 1 ? m_boxes[index]->widget() : nullptr;
}

void CbCompleta::activate(int index)
{
    if (index == m_active)
        return;
    // Taken before m_active changes, since box() follows it. The new box is current before it gets
    // the focus, so focusGained() colours that one and not the old.
    InnerCombo& old = box();
    const bool focused = old.keyTarget()->hasFocus();
    m_active = index;
    box().widget()->show();
    setFocusProxy(box().widget());
    // Focus first, so that hiding the old box does not send it out of the control.
    if (focused)
        box().keyTarget()->setFocus(Qt::OtherFocusReason);
    old.widget()->hide();
    fit();
}

void CbCompleta::fit()
{
    setFixedHeight(box().boxHeight());
    // Called directly because a height equal to the present one brings no resize event.
    layBoxes();
    updateGeometry();
}

void CbCompleta::layBoxes()
{
    for (InnerCombo* b : m_boxes)
        b->widget()->setGeometry(0, 0, width(), b->boxHeight());
}

QSize CbCompleta::sizeHint() const
{
    return QSize(m_boxes[0]->widget()->sizeHint().width(), box().boxHeight());
}

QSize CbCompleta::minimumSizeHint() const
{
    return QSize(m_boxes[0]->widget()->minimumSizeHint().width(), box().boxHeight());
}

void CbCompleta::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layBoxes();
}

void CbCompleta::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fit();
}

void CbCompleta::notify(const char* name)
{
    if (!m_loading)
        emit propertyChanged(QString::fromLatin1(name));
}

QFont CbCompleta::ambientFont() const
{
    // Serves as the default for Font in both loading and saving: a font equal to the form's is not
    // written and follows the form at the next load.
    return parentWidget() ? parentWidget()->font() : QApplication::font();
}

void CbCompleta::checkColour(quint32 colour)
{
    // Lets through 0x00BBGGRR and system colours: 0x80000005 passes, while 0x80000019 (index 25,
    // one past the table) and 0x01000000 throw.
    if (!ColourNumber::isValid(colour))
        throw ControlError::box(ControlError::InvalidValue);
}

// --- Text, mask and keys

bool CbCompleta::masked() const
{
    // A mask of blanks hides nothing, for typing, editing and reading alike.
    return !trimBlanks(m_characterSenha).isEmpty();
}

void CbCompleta::applyText(const QString& text)
{
    // The hidden text is never shown in the clear, nor replaced from outside.
    if (masked())
        box().edit()->setText(m_characterSenha.repeated(m_hiddenText.size()));
    else
        box().edit()->setText(text);
}

void CbCompleta::editChanged(InnerCombo* changed)
{
    // m_hiddenText is shared by both boxes, so changes in the one out of use must not touch it.
    if (changed != &box() || !masked())
        return;
    const QString text = changed->edit()->text();
    // The hidden text is cut from the end: "abc" shown as "***" becomes "ab" when Backspace leaves
    // "**". A longer field changes nothing here; typed() appends the new character itself.
    if (trimBlanks(text).isEmpty())
        m_hiddenText.clear();
    else
        m_hiddenText.truncate(text.size());
}

bool CbCompleta::eventFilter(QObject* watched, QEvent* event)
{
    InnerCombo* owner = nullptr;
    for (InnerCombo* b : m_boxes)
        if (b->keyTarget() == watched)
            owner = b;
    if (!owner)
        return QWidget::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::KeyPress:
        // A key that deliver() sends again passes this filter too; without the flag KeyPress would
        // be raised a second time for it.
        if (owner == &box() && !m_redelivering)
            return typed(static_cast<QKeyEvent*>(event));
        break;
    case QEvent::FocusIn:
        focusGained();
        break;
    case QEvent::FocusOut: {
        // Another window taking the keyboard leaves the focus where it is.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason)
            break;
        // The focus may go to a widget of ours in a window of its own (the
        // list of the drop-down): that is not leaving the control.
        const QWidget* next = QApplication::focusWidget();
        while (next && next != this)
            next = next->parentWidget();
        if (!next)
            focusLost();
        break;
    }
    default:
        break;
    }
    return false;
}

bool CbCompleta::typed(QKeyEvent* event)
{
    if (!isTypedKey(event))
        return false;
    qint16 key = qint16(event->text().at(0).unicode());
    emit KeyPress(key);
    if (key == 0) {
        event->accept();
        return true;
    }

    InnerCombo& b = box();
    if (b.locked())
        return deliver(event, key);

    QLineEdit* field = b.edit();
    const QChar c = charOf(key);
    // A control character that the box does not type goes on to the window
    // holding the control (Enter for its default button, Esc to close it).
    const bool control = c.unicode() < 0x20 && key != Backspace;

    if (m_completionOn) {
        // The selected tail is a proposal, not typed text. With "Banana" shown and "nana"
        // selected, 'n' gives "Ba" + "n" = "Ban"; a match on the same item then selects from 6
        // with length 3 - 6 = -3, leaving the caret at 3.
        const QString typedSoFar =
            field->hasSelectedText() ? field->text().left(field->selectionStart()) : field->text();
        const QString candidate = typedSoFar + c;
        const int row = b.findPrefix(candidate);
        if (row >= 0) {
            b.select(row);
            const int length = int(b.itemText(row).size());
            // The caret after what was typed, the rest of the item selected.
            field->setSelection(length, int(candidate.size()) - length);
            emit Click();
        }
        // Backspace is handed on so that the field can delete. Other characters are used up here,
        // so one that matches no item adds nothing to the text.
        if (key == Backspace)
            return deliver(event, key);
        // Returning true keeps the key from the field, while an ignored key event still travels to
        // the parent widgets; that is how Enter and Esc get through.
        event->setAccepted(!control);
        return true;
    }

    if (masked() && key != Backspace) {
        if (control) {
            event->ignore();
            return true;
        }
        // Reached with completion off. The character goes at the end wherever the caret was: "**"
        // over "ab" plus 'c' becomes "***" over "abc".
        field->setText(trimBlanks(field->text()) + m_characterSenha);
        m_hiddenText = trimBlanks(m_hiddenText) + c;
        field->setCursorPosition(int(field->text().size()));
        event->accept();
        return true;
    }
    return deliver(event, key);
}

bool CbCompleta::deliver(QKeyEvent* event, qint16 key)
{
    // isTypedKey() has made sure there is one character to read. For an unchanged key, false lets
    // the original event go on to the field, so nothing is sent twice.
    if (key == qint16(event->text().at(0).unicode()))
        return false;
    // The handler changed the key: the box gets the new one instead. Sending
    // it runs its way up to the window, so the old one stops here.
    QKeyEvent changed(QEvent::KeyPress, keyOf(key), event->modifiers(), QString(charOf(key)),
                      event->isAutoRepeat(), event->count());
    m_redelivering = true;
    QCoreApplication::sendEvent(box().keyTarget(), &changed);
    m_redelivering = false;
    event->accept();
    return true;
}

// Mudar_Cor set to Sim turns the flag on, so the flag alone decides.
void CbCompleta::focusGained()
{
    if (m_colourChangeOn)
        box().setBackColour(m_corGanhaFoco);
}

void CbCompleta::focusLost()
{
    // Emitted before the colouring, so a handler that sets CorPerdeFoco or Mudar_Cor still affects
    // it.
    emit PerdeFoco();
    if (m_colourChangeOn)
        box().setBackColour(m_corPerdeFoco);
}
