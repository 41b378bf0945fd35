#pragma once

#include "AntevisarExport.h"

#include <QFont>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <array>

class InnerCombo;
class PropertyBag;
class QKeyEvent;

// A combo box that completes what the user types from its own list, or
// hides what is typed behind a mask character. It holds two boxes of which
// one is shown: Combo(0), an edit field with a drop-down list, and Combo(1),
// an edit field above a list that is always shown; Estilo chooses. Every
// other member acts on the box in use. Bad arguments raise ControlError.
class ANTEVISAR_EXPORT CbCompleta : public QWidget
{
    Q_OBJECT
    Q_CLASSINFO("ClassId", "{F6A4C973-18E2-4E21-BB63-65139BAADC40}")
    Q_CLASSINFO("DefaultInterface", "{2E44FA8C-A6FC-49F8-A3F1-51FB44678B0F}")
    Q_CLASSINFO("EventInterface", "{65699F84-6085-4EC7-92E0-96DF7D97CA66}")

    // In the order of the control's interface; what a container cannot keep
    // between loads is left out of the form designer.
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(QString Text READ Text WRITE setText DESIGNABLE false STORED false)
    Q_PROPERTY(QString CharacterSenha READ CharacterSenha WRITE setCharacterSenha)
    Q_PROPERTY(qint16 ListCount READ ListCount DESIGNABLE false STORED false)
    Q_PROPERTY(qint32 ListIndex READ ListIndex WRITE setListIndex DESIGNABLE false STORED false)
    // The form designer sets the widget's own font and enabled state, which the boxes follow.
    Q_PROPERTY(QFont Font READ Font WRITE setBoxFont DESIGNABLE false)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setBoxEnabled DESIGNABLE false)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(bool Locked READ Locked WRITE setLocked DESIGNABLE false STORED false)
    Q_PROPERTY(mEst Estilo READ Estilo WRITE setEstilo)
    Q_PROPERTY(sText Antevisar READ Antevisar WRITE setAntevisar)
    Q_PROPERTY(qint16 NewIndex READ NewIndex DESIGNABLE false STORED false)
    Q_PROPERTY(quint32 CorGanhaFoco READ CorGanhaFoco WRITE setCorGanhaFoco)
    Q_PROPERTY(quint32 CorPerdeFoco READ CorPerdeFoco WRITE setCorPerdeFoco)
    Q_PROPERTY(sCor Mudar_Cor READ Mudar_Cor WRITE setMudar_Cor)
    Q_PROPERTY(qint16 SelStart READ SelStart WRITE setSelStart DESIGNABLE false STORED false)
    Q_PROPERTY(qint16 SelLength READ SelLength WRITE setSelLength DESIGNABLE false STORED false)

public:
    // Names that carry an accent ("Não", "Padão") drop it here; displayName() gives them back.
    enum class sText
    {
        Sim = 0,
        Nao = 1
    };
    Q_ENUM(sText)
    enum class mEst
    {
        Padao = 0,
        Caixa_Texto = 1
    };
    Q_ENUM(mEst)
    enum class sCor
    {
        Nao = 0,
        Sim = 1
    };
    Q_ENUM(sCor)

    explicit CbCompleta(QWidget* parent = nullptr);
    ~CbCompleta() override;

    quint32 BackColor() const;
    void setBackColor(quint32 colour);
    QString Text() const;
    void setText(const QString& text);
    Q_INVOKABLE QVariant RemoveItem(qint16 Index);
    QString CharacterSenha() const { return m_characterSenha; }
    void setCharacterSenha(const QString& mask);
    Q_INVOKABLE void AddItem(const QString& Item, const QVariant& Index = QVariant());
    qint16 ListCount() const;
    Q_INVOKABLE QVariant Clear();
    qint32 ListIndex() const;
    void setListIndex(qint32 index);
    QFont Font() const;
    void setBoxFont(const QFont& font);
    bool Enabled() const;
    void setBoxEnabled(bool enabled);
    quint32 ForeColor() const;
    void setForeColor(quint32 colour);
    bool Locked() const;
    void setLocked(bool locked);
    mEst Estilo() const { return m_estilo; }
    void setEstilo(mEst estilo);
    sText Antevisar() const { return m_antevisar; }
    void setAntevisar(sText antevisar);
    Q_INVOKABLE qint32 ItemData(qint32 Index) const;
    Q_INVOKABLE void setItemData(qint32 Index, qint32 value);
    qint16 NewIndex() const { return m_newIndex; }
    quint32 CorGanhaFoco() const { return m_corGanhaFoco; }
    void setCorGanhaFoco(quint32 colour);
    quint32 CorPerdeFoco() const { return m_corPerdeFoco; }
    void setCorPerdeFoco(quint32 colour);
    sCor Mudar_Cor() const { return m_mudarCor; }
    void setMudar_Cor(sCor mudarCor);
    Q_INVOKABLE QString List(qint16 Index) const;
    Q_INVOKABLE void setList(qint16 Index, const QString& text);
    qint16 SelStart() const;
    void setSelStart(qint16 start);
    qint16 SelLength() const;
    void setSelLength(qint16 length);

    // The container loads and saves the control through a property bag.
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    // The inner boxes, 0 the drop-down and 1 the simple one, and which is in use.
    QWidget* Combo(int index) const;
    int ActiveBox() const { return m_active; }

    // The names as the property browser shows them, accents included.
    static QString displayName(sText value);
    static QString displayName(mEst value);
    static QString displayName(sCor value);
    // The property browser's help text of a member; empty for members without one.
    static QString description(const QString& member);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Each typed character, before the control acts on it: a handler may
    // change KeyAscii, or set it to 0 to drop the key.
    void KeyPress(qint16& KeyAscii);
    // An item was selected: picked by the user, found by completion, or set by ListIndex.
    void Click();
    // The control lost the focus.
    void PerdeFoco();
    // A property setter ran; the container knows its saved form is stale.
    void propertyChanged(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    InnerCombo& box() const { return *m_boxes[m_active]; }
    void activate(int index);
    void fit();
    void layBoxes();
    void notify(const char* name);
    bool masked() const;
    void applyText(const QString& text);
    void editChanged(InnerCombo* changed);
    // Returns true when the key event was dealt with here.
    bool typed(QKeyEvent* event);
    bool deliver(QKeyEvent* event, qint16 key);
    void focusGained();
    void focusLost();
    QFont ambientFont() const;
    static void checkColour(quint32 colour);

    std::array<InnerCombo*, 2> m_boxes{};
    int m_active = 0;
    mEst m_estilo = mEst::Padao;
    sText m_antevisar = sText::Sim;
    bool m_completionOn = true;
    sCor m_mudarCor = sCor::Nao;
    bool m_colourChangeOn = false;
    QString m_characterSenha;
    QString m_hiddenText;
    qint16 m_newIndex = -1;
    quint32 m_corGanhaFoco;
    quint32 m_corPerdeFoco;
    bool m_loading = false;
    bool m_redelivering = false;
};
