/*
 * Builds a fixed notification-service reply as JSON and parses it once into the objects an
 * ISignalis implementation hands out. That implementation never posts anything, so the library's
 * dialogs and the main window's news panels render without a network. GrabNewsWindows passes each
 * modal dialog to the caller's grabModal, which must open it, grab it and close it. It then
 * installs a global copy of the app-level reply for the main form and frees it after the form is
 * gone.
 */
#include "NewsWindowShots.h"

#include "notifyclient/NotifyUtilsAPI.h"
#include "signalis/DtoJson.h"
#include "signalis/ISignalis.h"
#include "signalis/NewsListDlg.h"
#include "signalis/QuestionRequestFormDlg.h"
#include "signalis/Signalis.h"
#include "signalis/UpdateInfoDlg.h"
#include "signalis/UpdateRequestFormDlg.h"
#include "ui/shell/MainForm.h"
#include "ui/shell/NewsPanels.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Builds one card object. The key spelling, including the mixed-case "Id" and "createAt", is what
// the parser receives, so renaming a key changes what it reads.
QJsonObject Item(int id, int grp, const QString &title, const QString &text, const QString &url, const QString &at)
{
    return {{QStringLiteral("Id"), id}, {QStringLiteral("grp"), grp},     {QStringLiteral("title"), title},
            {QStringLiteral("text"), text}, {QStringLiteral("url"), url}, {QStringLiteral("createAt"), at}};
}

// A reply with every kind of card: news with and without a page, with a list and a table,
// an important personal message and an ordinary one.
QString ShowcaseReply()
{
    // Three general cards with descending ids and times. The first has a link and an HTML list,
    // the second a table and no link, the third plain text and no link.
    const QJsonArray general{
        Item(14, 0, QStringLiteral("Новый каталог фурнитуры"),
             QStringLiteral("<p><b>Каталог обновлён.</b> Добавлены петли для тяжёлых створок до 150 кг и "
                            "новые цвета накладок.</p><ul><li>Петли AX-PETLI-150</li><li>Накладки цвета "
                            "«бронза»</li></ul>"),
             QStringLiteral("https://news.example.com/14"), QStringLiteral("2026-12-10T09:30:00.000Z")),
        Item(13, 0, QStringLiteral("Новые цены"),
             QStringLiteral("<p>С 1 января действуют новые цены:</p><table border=1 cellspacing=0 cellpadding=3>"
                            "<tr><th>Группа</th><th>Изменение</th></tr><tr><td>Петли</td><td>+3%</td></tr>"
                            "<tr><td>Ручки</td><td>без изменений</td></tr></table>"),
             QString(), QStringLiteral("2026-12-05T12:00:00.000Z")),
        Item(12, 0, QStringLiteral("Праздничный график"),
             QStringLiteral("Склад работает без выходных до 30 декабря."), QString(),
             QStringLiteral("2026-12-01T08:15:00.000Z"))};
    // Of the two personal cards only id 6 sets grp to 1, and only id 6 has a link.
    const QJsonArray personal{
        Item(6, 1, QStringLiteral("Продление лицензии"),
             QStringLiteral("<p>Срок лицензии истекает <b>31.12.2026</b>. Продлите её, чтобы получать "
                            "обновления каталога.</p>"),
             QStringLiteral("https://news.example.com/licence"), QStringLiteral("2026-12-11T10:00:00.000Z")),
        Item(5, 0, QStringLiteral("Счёт на оплату"), QStringLiteral("Счёт № 1207 выставлен и отправлен по почте."),
             QString(), QStringLiteral("2026-12-09T16:40:00.000Z"))};
    const QJsonObject reply{
        {QStringLiteral("user_data"), QJsonObject{{QStringLiteral("hardNews"), QString()}, {QStringLiteral("timerInterval"), 60}}},
        {QStringLiteral("update_info"),
         QJsonObject{{QStringLiteral("Id"), 3},
                     {QStringLiteral("version"), QStringLiteral("3.81.6.0")},
                     {QStringLiteral("text"), QStringLiteral("<ul><li>Подбор фурнитуры для арочных створок</li>"
                                                             "<li>Печать спецификации с эскизом</li>"
                                                             "<li>Исправлен расчёт штульповых окон</li></ul>")},
                     {QStringLiteral("url"), QStringLiteral("https://news.example.com/update")}}},
        {QStringLiteral("general_info"), general},
        {QStringLiteral("personal_info"), personal}};
    // Compact UTF-8 JSON, the string form the constructor passes to ReadResponseDTO.
    return QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

// The library's instance as its windows see it, holding one reply; nothing is posted.
class ShowcaseSignalis final : public zxf::ISignalis
{
public:
    // The result of ReadResponseDTO is dereferenced directly, so the reply built above has to stay
    // parseable. The parsed object is copied into a shared_ptr that this instance owns.
    ShowcaseSignalis()
        : m_response(std::make_shared<zxf::TResponseDTO>(*zxf::ReadResponseDTO(ShowcaseReply())))
    {
        auto request = std::make_shared<zxf::TRequestDTO>();
        request->reg_data.currentversion = QStringLiteral("3.81.5.400");
        request->reg_data.customer = QStringLiteral("ZXF: Окна-Сервис");
        request->reg_data.email = QStringLiteral("info@okna-service.example");
        m_request = request;
        // The app-level reply is derived from the parsed reply with offsets {-1, -1}.
        // GrabNewsWindows later copies it for the main window.
        m_app = zxf::TSignalis::ConverDTOtoAppDTO(m_response.get(), {-1, -1});
    }

    // No service is behind this instance: the URL is empty, the setters do nothing and the config
    // path is the library's constant.
    QString GetBaseURL() const override { return QString(); }
    void SetBaseURL(const QString &) override {}
    QString GetConfigPath() const override { return zxf::NotifyConfigPath; }
    void SetConfigPath(const QString &) override {}
    std::shared_ptr<const zxf::TRequestDTO> GetRequestDTO() const override { return m_request; }
    void SetRequestDTO(std::shared_ptr<const zxf::TRequestDTO> value) override { m_request = std::move(value); }
    std::shared_ptr<const zxf::TResponseDTO> GetResponse_DTO() const override { return m_response; }
    void SetResponse_DTO(std::shared_ptr<const zxf::TResponseDTO> value) override { m_response = std::move(value); }
    std::shared_ptr<const zxf::TResponseAPP_DTO> GetResponseAPP_DTO() const override { return m_app; }
    void SetResponseAPP_DTO(std::shared_ptr<const zxf::TResponseAPP_DTO> value) override { m_app = std::move(value); }
    // Posting always returns false and leaves the out parameter untouched, so a dialog that sends
    // gets no reply.
    bool ExecutePost(const QString &, std::shared_ptr<const zxf::TRequestDTO>, TNotifyOffsets,
                     std::shared_ptr<const zxf::TResponseAPP_DTO> *) override
    {
        return false;
    }
    // The asynchronous post never invokes its callback.
    void ExecutePostAsync_AppDTO(const QString &, const QString &, TNotifyOffsets, TAsyncRequestCallBack) override {}

private:
    std::shared_ptr<const zxf::TRequestDTO> m_request;
    std::shared_ptr<const zxf::TResponseDTO> m_response;
    std::shared_ptr<const zxf::TResponseAPP_DTO> m_app;
};

} // namespace

void GrabNewsWindows(const SaveShot &save, const GrabModalShot &grabModal)
{
    // One instance is shared by every dialog below. The lambdas capture it by reference, which
    // holds because grabModal runs them before returning.
    const auto signalis = std::make_shared<ShowcaseSignalis>();
    // The same list dialog is opened with tnGeneral and then with tnPersonal, and the two trailing
    // flags are equal in both calls. So the two shots differ only in which card array is shown.
    grabModal(QStringLiteral("TNewsListDlg"),
              [&] { zxf::TNewsListDlg().Execute(signalis, zxf::TTypeOfNews::tnGeneral, true, false); });
    grabModal(QStringLiteral("TNewsListDlg-personal"),
              [&] { zxf::TNewsListDlg().Execute(signalis, zxf::TTypeOfNews::tnPersonal, true, false); });
    grabModal(QStringLiteral("TUpdateInfoDlg"), [&] { zxf::TUpdateInfoDlg().Execute(signalis); });
    grabModal(QStringLiteral("TUpdateRequestFormDlg"), [&] {
        // The version passed matches the currentversion set in the request object.
        zxf::TUpdateRequestFormDlg().Execute(signalis, QStringLiteral("3.81.5.400"), signalis->GetRequestDTO());
    });
    // The question form opens on the first general card, id 14; general_info must not be empty for
    // first() to be valid.
    grabModal(QStringLiteral("TQuestionRequestFormDlg"),
              [&] { zxf::TQuestionRequestFormDlg().Execute(signalis, signalis->GetResponse_DTO()->general_info.first()); });

    // The main window with the newest news line and the personal bar, as the start-up shows them.
    auto reply = std::make_unique<zxf::TResponseAPP_DTO>();
    // A fresh owned copy is made by writing the stub's app reply to its reply form and reading it
    // back. The global is handed a unique_ptr, while the stub holds a shared const one.
    reply->FromJSON(zxf::WriteReplyForm(*signalis->GetResponseAPP_DTO()));
    zxf::SetGlobalResponseAPP_DTO(std::move(reply));
    {
        // This scope destroys the form before the global reply is freed below.
        zxf::TMainForm form;
        form.resize(1024, 700);
        form.show();
        form.newsPanels()->ShowNewsPanels(true);
        // The panels are switched on and events are processed so they are laid out and painted
        // before the grab.
        QApplication::processEvents();
        save(&form, QStringLiteral("TMainForm-news"));
    }
    // Clearing the global afterwards means no later window sees the showcase reply.
    zxf::FreeGlobalResponseAPP_DTO();
}
