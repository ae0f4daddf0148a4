#pragma once

#include "ui/orders/FittingChoiceLists.h"

#include <QComboBox>
#include <functional>

namespace zxf {

// A drop-down list of catalog keys whose entries are computed by its owner: the list is
// narrowed anew each time it opens (and whenever the owner refills it). The chosen key stays
// shown even when the narrowed list lacks it: it then heads the list in grey. Delete empties
// the choice.
class TChoiceCombo : public QComboBox
{
    Q_OBJECT
public:
    using Provider = std::function<QList<ChoiceEntry>()>;
    using Namer = std::function<QString(const QString &key)>;

    explicit TChoiceCombo(QWidget *parent = nullptr);

    // The entries offered; `namer` names a chosen key the entries lack (the key itself without it).
    void setProvider(Provider provider, Namer namer = {});

    QString key() const { return m_key; }
    // Shows the key (empty: nothing chosen) without telling anyone.
    void setKey(const QString &key);
    // Asks the provider again, keeping the key.
    void refill();
    // The keys the list offers now (the grey entry of a key the list lacks not included).
    QStringList offeredKeys() const;

    // Opening narrows the list anew; closing tells the owner.
    void showPopup() override;
    void hidePopup() override;

signals:
    // The user chose an entry, with the mouse or the keyboard.
    void keyChosen();
    // The user emptied the choice with Delete.
    void cleared();
    // The list closed, chosen or not.
    void closedUp();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void takeEntry(int index);

    Provider m_provider;
    Namer m_namer;
    QString m_key;
    bool m_keyListed = false;
};

} // namespace zxf
