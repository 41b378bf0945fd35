#pragma once

#include "PixStore.h"

#include <QGroupBox>

class Form;
class QLineEdit;

// The Pix receiver on the parameters screen: the business's key, name and
// city, printed on the bill as a QR code when the key is set.
class PixFrame : public QGroupBox
{
    Q_OBJECT
public:
    explicit PixFrame(Form& form);

    void showReceiver(const PixReceiver& receiver);
    PixReceiver boxes() const;
    // False, with the refusal said and the key box taken back, when the key is none.
    bool keyAccepted();

private:
    Form& m_form;
    QLineEdit* txtPixChave = nullptr;
    QLineEdit* txtPixNome = nullptr;
    QLineEdit* txtPixCidade = nullptr;
};
