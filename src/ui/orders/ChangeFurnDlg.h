#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TChangeFurnDlg;
}

namespace zxf {

// "Изменить": one fitting line of a sash (article, quantity, length in whole millimetres, note,
// side); the article field's button opens the catalog's article list.
class TChangeFurnDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TChangeFurnDlg(QWidget *parent = nullptr);
    ~TChangeFurnDlg() override;

    // True on OK; the edited values are then read below. A number field holding text that is
    // no number keeps the window open with the conversion message.
    bool Execute(const QString &article, int sideNo, const QString &note, double length, int quantity);

    QString Article() const { return m_article; }
    int Quantity() const { return m_quantity; }
    double Length() const { return m_length; }
    QString Note() const { return m_note; }
    int SideNo() const { return m_sideNo; }

    void accept() override;

private:
    void chooseArticle();

    std::unique_ptr<Ui::TChangeFurnDlg> m_ui;
    QString m_article;
    int m_quantity = 0;
    double m_length = 0;
    QString m_note;
    int m_sideNo = 0;
};

} // namespace zxf
