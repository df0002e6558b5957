#pragma once

#include <QObject>

class Dialogs;
class QLabel;

// LabelWAS_url: a right click puts the server address on the clipboard and
// says so; other buttons do nothing.
class AddressLabelCopy final : public QObject {
public:
    AddressLabelCopy(QLabel& label, Dialogs& dialogs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel& m_label;
    Dialogs& m_dialogs;
};
