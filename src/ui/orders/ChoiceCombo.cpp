/*
 * A combo box whose entries come from a provider supplied by its owner. refill asks the provider,
 * then rebuilds the items with signals blocked and keeps m_key selected, adding a grey leading
 * entry when the list lacks that key. A user's pick reaches takeEntry through activated, which
 * updates m_key and emits keyChosen only when the key changes. Delete clears the key and emits
 * cleared. Opening the popup refills the list first, and closing it emits closedUp.
 */
#include "ui/orders/ChoiceCombo.h"

#include "ui/common/Guarded.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPalette>
#include <QSignalBlocker>

namespace zxf {

TChoiceCombo::TChoiceCombo(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(22);
    connect(this, &QComboBox::activated, this, [this](int index) { takeEntry(index); });
    connect(this, &QComboBox::currentTextChanged, this, &QWidget::setToolTip); // long names are cut
}

void TChoiceCombo::setProvider(Provider provider, Namer namer)
{
    m_provider = std::move(provider);
    m_namer = std::move(namer);
    refill();
}

void TChoiceCombo::setKey(const QString &key)
{
    m_key = key;
    refill();
}

void TChoiceCombo::refill()
{
    QList<ChoiceEntry> entries;
    // A provider that throws is caught by Guarded, and the list is left empty apart from any grey
    // key entry.
    Guarded([&] {
        if (m_provider)
            entries = m_provider();
    });
    // Signals are blocked during the rebuild, so clear, addItem and setCurrentIndex emit nothing
    // to connected slots.
    const QSignalBlocker block(this);
    clear();
    // An empty key counts as listed, so no grey entry is added and the current index stays -1,
    // with nothing shown.
    m_keyListed = m_key.isEmpty() || std::any_of(entries.begin(), entries.end(),
                                                 [this](const ChoiceEntry &e) { return e.Key == m_key; });
    int current = -1;
    if (!m_keyListed) {
        // For example, key "A" with entries B and C gives grey A at index 0, then B and C, with
        // index 0 current and m_keyListed false.
        addItem(m_namer ? m_namer(m_key) : m_key, m_key);
        setItemData(0, palette().color(QPalette::Disabled, QPalette::Text), Qt::ForegroundRole);
        setItemData(0, QStringLiteral("Не входит в список, подобранный для створки"), Qt::ToolTipRole);
        current = 0;
    }
    for (const ChoiceEntry &entry : std::as_const(entries)) {
        addItem(entry.Text, entry.Key);
        // Each matching entry sets the current index, so if the key appears twice, the last
        // occurrence wins.
        if (!m_key.isEmpty() && entry.Key == m_key)
            current = count() - 1;
    }
    setCurrentIndex(current);
}

QStringList TChoiceCombo::offeredKeys() const
{
    QStringList keys;
    // Starts at index 1 exactly when refill added the grey entry at index 0.
    for (int i = m_keyListed ? 0 : 1; i < count(); ++i)
        keys << itemData(i).toString();
    return keys;
}

void TChoiceCombo::takeEntry(int index)
{
    // Picking the grey entry gives back the same key and so emits nothing.
    const QString key = index < 0 ? QString() : itemData(index).toString();
    if (key == m_key)
        return;
    m_key = key;
    emit keyChosen();
}

void TChoiceCombo::showPopup()
{
    refill();
    // The open list widens to the widest name plus a margin, while the closed combo keeps its
    // minimum contents length.
    view()->setMinimumWidth(view()->sizeHintForColumn(0) + 24); // whole names in the open list
    QComboBox::showPopup();
}

void TChoiceCombo::hidePopup()
{
    QComboBox::hidePopup();
    emit closedUp();
}

void TChoiceCombo::keyPressEvent(QKeyEvent *event)
{
    // Only a bare Delete clears the choice; Delete with modifiers goes to QComboBox. The event is
    // accepted even when nothing is chosen, so it does not reach the parent.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        if (!m_key.isEmpty()) {
            m_key.clear();
            refill();
            emit cleared();
        }
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

} // namespace zxf
