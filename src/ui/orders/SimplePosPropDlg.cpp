/*
 * The dialog lets the user choose one of eight figures and a window or door kind, fills width,
 * height and the figure's linked sizes X, Y and radius with defaults, and on OK writes them into
 * the position together with the order's system settings. The kFigures table drives which size
 * fields are enabled, the name suffix and the sample shape of each preview picture, and the
 * previews are built once in the constructor. Typing in one size field updates its partners
 * through the *Changed handlers, and m_linking keeps those writes from starting further handlers.
 * Execute runs prepare, then exec, and backs up the position only after OK.
 */
#include "ui/orders/SimplePosPropDlg.h"
#include "ui_SimplePosPropDlg.h"

#include "config/Setup.h"
#include "core/Error.h"
#include "core/Geometry.h"
#include "core/Messages.h"
#include "core/SpecStream.h"
#include "engine/Construction.h"
#include "orders/Order.h"
#include "ui/common/Guarded.h"
#include "ui/common/NumEdit.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>

#include <optional>

namespace zxf {

namespace {

// applyFigure indexes kFigures with the scroll bar value without a bound check, and the digit keys
// accept 0 to kFigureCount - 1.
constexpr int kFigureCount = 8;
// Side in logical pixels of each preview. The label around it is 86 + 2 * 3 = 92 pixels square.
constexpr int kPictureSide = 86;
// The only figure that uses the radius, and the only one whose X field takes decimals.
constexpr int kArchFigure = 7;

// These values equal ObjTypeCombo indices, because prepare and buildPosition use the combo index
// directly.
enum Kind { Window = 0, Door = 1 };

// What each figure names and which of the sizes X, Y and R it uses.
struct Figure
{
    const char *suffix;
    const char *outline; // shown under the picture
    bool usesX;
    bool usesY;
    bool usesRadius;
    ShapeRecord sample; // the shape its picture is drawn from
};

// The row index is the figure number used by the scroll bar, SashLayoutOf, IsStulpPair and the
// digit keys. Figures 5 and 6 share their texts and differ only in their sample shape.
const Figure kFigures[kFigureCount] = {
    {"Комплект стандартный", "Прямоугольник", false, false, false, {700, 1400, 0}},
    {"Комплект штульповый", "Две створки, ведущая правая", true, true, false, {1400, 1400, 1, 700, 700}},
    {"Комплект штульповый", "Две створки, ведущая левая", true, true, false, {1400, 1400, 2, 700, 700}},
    {"Комплект трапеция", "Трапеция, скат влево", true, false, false, {1000, 1400, 3, 700}},
    {"Комплект трапеция", "Трапеция, скат вправо", true, false, false, {1000, 1400, 4, 700}},
    {"Комплект треугольный", "Треугольник", false, false, false, {1000, 1000, 5}},
    {"Комплект треугольный", "Треугольник", false, false, false, {1000, 1000, 6}},
    {"Комплект арка", "Арка", true, false, true, {1000, 1400, 7, 500, 0, 500, 500}},
};

// Figures 1 and 2 are two-sash stulp pairs, where X and Y split the width between the sashes.
bool IsStulpPair(int figure) { return figure == 1 || figure == 2; }

// Figure 1 has the right sash as main sash, figure 2 the left one, the others one sash.
std::uint8_t SashLayoutOf(int figure)
{
    // Figure 1 gives 1, figure 2 gives 0, and any other figure gives 2. The same mapping serves
    // the preview and the built position.
    return figure == 1 ? 1 : figure == 2 ? 0 : 2;
}

// A value while it is being typed: a text that is no number yet ("-") gives none.
std::optional<int> TypedInteger(const TNumEdit *edit)
{
    // AsInteger throws Error on a text that is not a number. Only Error is caught, so other
    // exceptions still propagate.
    try {
        return edit->AsInteger();
    } catch (const Error &) {
        return std::nullopt;
    }
}

std::optional<double> TypedReal(const TNumEdit *edit)
{
    try {
        return edit->AsFloat();
    } catch (const Error &) {
        return std::nullopt;
    }
}

} // namespace

TSimplePosPropDlg::TSimplePosPropDlg(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TSimplePosPropDlg>())
{
    m_ui->setupUi(this);
    m_ui->RadiusEdit->setNumStyle(TNumEdit::nsFloat);
    m_ui->RadiusEdit->setDecimals(1);
    // Pictures are rendered once, at the dialog's device pixel ratio at construction time.
    for (int figure = 0; figure < kFigureCount; ++figure)
        FigImageList << FigurePicture(figure, kPictureSide, devicePixelRatioF());
    constexpr int kFrame = 3; // the sunken panel around the picture
    m_ui->FigImage->setFixedSize(kPictureSide + 2 * kFrame, kPictureSide + 2 * kFrame);
    // FigText is sized to figure 1's outline, the longest text, so the label keeps its width when
    // the user steps through figures.
    m_ui->FigText->setMinimumWidth(m_ui->FigText->fontMetrics().horizontalAdvance(
        QString::fromUtf8(kFigures[1].outline)));

    connect(m_ui->OKBut, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->CancelBut, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->FigScroll, &QScrollBar::valueChanged, this, [this] { Guarded([this] { applyFigure(); }); });
    // Each field's textChanged runs its handler unless m_linking is set. A handler that writes
    // another field therefore does not start that field's handler.
    auto follow = [this](TNumEdit *edit, void (TSimplePosPropDlg::*linked)()) {
        connect(edit, &QLineEdit::textChanged, this, [this, linked] {
            if (!m_linking)
                Guarded([this, linked] { (this->*linked)(); });
        });
    };
    follow(m_ui->WidthEdit, &TSimplePosPropDlg::widthChanged);
    follow(m_ui->HXEdit, &TSimplePosPropDlg::sizeXChanged);
    follow(m_ui->HYEdit, &TSimplePosPropDlg::sizeYChanged);
    follow(m_ui->RadiusEdit, &TSimplePosPropDlg::radiusChanged);
    // RadiusEdit is filtered to raise the radius on focus loss. FigScroll is filtered for its
    // focus frame and key handling.
    m_ui->RadiusEdit->installEventFilter(this);
    m_ui->FigScroll->installEventFilter(this);
}

TSimplePosPropDlg::~TSimplePosPropDlg() = default;

QPixmap TSimplePosPropDlg::FigurePicture(int figure, int side, qreal devicePixelRatio)
{
    // The pixmap is sized in device pixels and tagged with the ratio, so drawing in logical
    // coordinates stays sharp.
    QPixmap picture(QSize(side, side) * devicePixelRatio);
    picture.setDevicePixelRatio(devicePixelRatio);
    picture.fill(Qt::white);
    // A figure outside 0 to 7 gives a blank white square.
    if (figure < 0 || figure >= kFigureCount)
        return picture;
    TzxfConstruction sample;
    sample.SashLayout = SashLayoutOf(figure);
    sample.SetShape(kFigures[figure].sample, 0);
    if (IsStulpPair(figure)) {
        // The main sash shows its opening symbol: hinged on the outer side, apex at the stulp.
        TzxfFlugel *main = sample.MainSash();
        // When the main sash is Sash1 it counts as the left sash: side 0 becomes the axis and the
        // apex points to side 2. Otherwise side 2 is the axis and the apex is side 0.
        const bool left = main == sample.Sash1.get();
        TzxfLine &axis = *main->Sides[left ? 0 : 2];
        axis.IsAxis = true;
        axis.ApexSide = left ? 2 : 0;
    }
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    sample.Draw(painter, QRectF(0, 0, side, side), 0, SizeGridOptions());
    return picture;
}

bool TSimplePosPropDlg::Execute(TzxfOrder &order, TzxfConstruction *position)
{
    if (!position)
        return false;
    prepare(order);
    if (exec() != QDialog::Accepted)
        return false;
    // The backup is taken only after OK, so Cancel changes nothing. If the backup itself fails,
    // false is returned before any change.
    SpecStream backup;
    try {
        position->Backup(backup);
    } catch (...) {
        ShowCurrentException();
        return false;
    }
    try {
        // The radius is raised before building, so a too-flat arch is built as a half circle even
        // if the radius field never lost focus.
        raiseRadius();
        buildPosition(order, *position);
        return true;
    } catch (...) {
        // The position is restored first, then the exception that stopped the build is shown.
        Guarded([&] { position->Restore(backup); });
        ShowCurrentException();
        return false;
    }
}

void TSimplePosPropDlg::prepare(const TzxfOrder &order)
{
    m_ui->NumEdit->setAsInteger(1);
    // The number is three digits, one past the order's count: an order with 4 positions gives
    // "005".
    m_ui->PosNoEdit->setText(QString::asprintf("%.3d", order.Count() + 1));
    m_ui->NameEdit->setText(QStringLiteral("Комплект стандартный"));
    // Any setup group other than Door is treated as a window. Doors default to 900 x 2100, windows
    // to 700 x 1400.
    const int kind = SetupExists() ? Setup().DefFurnSysGroup : Window;
    m_ui->ObjTypeCombo->setCurrentIndex(kind == Door ? Door : Window);
    DefaultWidth = kind == Door ? 900 : 700;
    DefaultHeight = kind == Door ? 2100 : 1400;
    {
        // The signal is blocked so that setValue(0) does not run applyFigure. applyFigure is
        // called explicitly next, so it also runs when the value is already 0 and no signal would
        // fire.
        const QSignalBlocker block(m_ui->FigScroll);
        m_ui->FigScroll->setValue(0);
    }
    applyFigure();
    m_ui->FigScroll->setFocus();
}

void TSimplePosPropDlg::applyFigure()
{
    const int figure = m_ui->FigScroll->value();
    const Figure &shape = kFigures[figure];
    m_ui->FigImage->setPixmap(FigImageList.value(figure));
    m_ui->FigText->setText(QString::fromUtf8(shape.outline));

    // Linking stays on for the whole fill, so the defaults written below start no handlers. The
    // flag resets at scope end.
    const QScopedValueRollback linking(m_linking, true);
    TNumEdit &sizeX = *m_ui->HXEdit;
    sizeX.setNumStyle(figure == kArchFigure ? TNumEdit::nsFloat : TNumEdit::nsInteger);
    sizeX.setDecimals(figure == kArchFigure ? 1 : 0);
    // Every change of figure resets width and height to the defaults, discarding typed sizes.
    m_ui->WidthEdit->setAsInteger(DefaultWidth);
    m_ui->HeightEdit->setAsInteger(DefaultHeight);
    // For a stulp pair at width 700, X = 350 and Y = 700 - 350 = 350. For a trapezoid at height
    // 1400, X = 700. For the arch, X = 0 and the radius is 350.0.
    double x = 0;
    if (IsStulpPair(figure))
        x = DefaultWidth / 2;
    else if (figure == 3 || figure == 4)
        x = DefaultHeight / 2;
    setSizeField(&sizeX, shape.usesX, x);
    setSizeField(m_ui->HYEdit, shape.usesY, shape.usesY ? DefaultWidth - int(x) : 0);
    setSizeField(m_ui->RadiusEdit, shape.usesRadius, shape.usesRadius ? DefaultWidth / 2.0 : 0);

    const bool door = m_ui->ObjTypeCombo->currentIndex() == Door;
    m_ui->NameEdit->setText((door ? QStringLiteral("Дверь с порогом: ") : QStringLiteral("Окно: "))
                            + QString::fromUtf8(shape.suffix));
}

void TSimplePosPropDlg::setSizeField(TNumEdit *edit, bool on, double value)
{
    edit->setEnabled(on);
    // The label is found by renaming the edit, so HXEdit looks for HXLabel. If no such label
    // exists, the step is skipped.
    if (auto *label = m_ui->SizePanel->findChild<QLabel *>(edit->objectName().replace(QLatin1String("Edit"),
                                                                                       QLatin1String("Label"))))
        label->setEnabled(on);
    // The value is written in the field's own style. For integer fields, int() truncates, so 350.7
    // becomes 350.
    if (edit->NumStyle() == TNumEdit::nsFloat)
        edit->setAsFloat(value);
    else
        edit->setAsInteger(int(value));
}

void TSimplePosPropDlg::widthChanged()
{
    const int figure = m_ui->FigScroll->value();
    // A width that is not yet a number, such as "-", leaves the linked fields unchanged.
    const std::optional<int> width = TypedInteger(m_ui->WidthEdit);
    if (!width)
        return;
    const QScopedValueRollback linking(m_linking, true);
    // For a stulp pair, X follows half the width with integer division: 1201 gives 600. For the
    // arch, the radius follows half the width.
    if (IsStulpPair(figure))
        m_ui->HXEdit->setAsInteger(*width / 2);
    else if (figure == kArchFigure)
        m_ui->RadiusEdit->setAsFloat(*width / 2.0);
}

void TSimplePosPropDlg::sizeXChanged()
{
    const int figure = m_ui->FigScroll->value();
    const std::optional<int> width = TypedInteger(m_ui->WidthEdit);
    const std::optional<double> x = TypedReal(m_ui->HXEdit);
    if (!width || !x)
        return;
    const QScopedValueRollback linking(m_linking, true);
    // For a stulp pair with width 1400 and X 500, Y becomes 900. Y is left alone when X reaches
    // the width.
    if (IsStulpPair(figure) && *width > *x) {
        m_ui->HYEdit->setAsInteger(*width - int(*x));
    } else if (figure == kArchFigure) {
        // A rise above half the chord is no arc of this outline: it becomes the half circle.
        const double half = *width / 2.0;
        // At width 1000, X = 600 exceeds 500, so X is cut to 500 and the radius becomes 500. A
        // smaller X gets its radius from ArcRadius.
        if (*x > half)
            m_ui->HXEdit->setAsFloat(half);
        m_ui->RadiusEdit->setAsFloat(*x > half ? half : ArcRadius(*x, *width));
    }
}

void TSimplePosPropDlg::sizeYChanged()
{
    const std::optional<int> width = TypedInteger(m_ui->WidthEdit);
    const std::optional<int> y = TypedInteger(m_ui->HYEdit);
    // This mirrors sizeXChanged for stulp pairs: X = width - Y, and only while Y is below the
    // width.
    if (!IsStulpPair(m_ui->FigScroll->value()) || !width || !y || *y >= *width)
        return;
    const QScopedValueRollback linking(m_linking, true);
    m_ui->HXEdit->setAsInteger(*width - *y);
}

void TSimplePosPropDlg::radiusChanged()
{
    const std::optional<int> width = TypedInteger(m_ui->WidthEdit);
    const std::optional<double> radius = TypedReal(m_ui->RadiusEdit);
    if (m_ui->FigScroll->value() != kArchFigure || !width || !radius)
        return;
    const QScopedValueRollback linking(m_linking, true);
    m_ui->HXEdit->setAsFloat(ArcRise(*radius, *width));
}

// An arch is at least a half circle: a smaller radius is raised to half the width (and the
// rise follows it).
void TSimplePosPropDlg::raiseRadius()
{
    if (m_ui->FigScroll->value() != kArchFigure)
        return;
    // AsInteger throws on a non-numeric text. In Execute that failure is caught and shown.
    // Example: width 1000 and radius 400 raise the radius to 500.
    const double half = m_ui->WidthEdit->AsInteger() / 2.0;
    if (m_ui->RadiusEdit->AsFloat() < half)
        m_ui->RadiusEdit->setAsFloat(half);
}

void TSimplePosPropDlg::buildPosition(const TzxfOrder &order, TzxfConstruction &position)
{
    position.PosNo = m_ui->PosNoEdit->text();
    position.Name = m_ui->NameEdit->text();
    position.Count = m_ui->NumEdit->AsInteger();
    ShapeRecord shape;
    shape.Width = m_ui->WidthEdit->AsInteger();
    shape.Height = m_ui->HeightEdit->AsInteger();
    shape.Figure = m_ui->FigScroll->value();
    // The arch uses one radius for both of its radii.
    shape.Radius1 = shape.Radius2 = m_ui->RadiusEdit->AsFloat();
    shape.SizeX = m_ui->HXEdit->AsInteger();
    shape.SizeY = m_ui->HYEdit->AsInteger();
    position.SashLayout = SashLayoutOf(shape.Figure);
    position.ObjectType = std::uint8_t(m_ui->ObjTypeCombo->currentIndex());
    position.ProfSys = order.ProfSys;
    position.FurnSys = order.FurnSys;
    position.FurnColor = order.FurnColor;
    position.FalzCode = order.Falz;
    position.StulpCode = order.StulpType;
    position.OpenTypeCode = order.OpenType;
    // As in FigurePicture, SashLayout is set before SetShape, so the built contour follows the
    // previewed layout.
    position.SetShape(shape, order.Dorn);
}

bool TSimplePosPropDlg::eventFilter(QObject *watched, QEvent *event)
{
    // The event is not consumed here; focus still moves normally.
    if (watched == m_ui->RadiusEdit && event->type() == QEvent::FocusOut)
        Guarded([this] { raiseRadius(); });
    if (watched == m_ui->FigScroll && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // A scroll bar shows no focus of its own: the picture's frame tells where the keys go.
        m_ui->FigImage->setStyleSheet(event->type() == QEvent::FocusIn
                                          ? QStringLiteral("QLabel { border: 2px solid palette(highlight); }")
                                          : QString());
    }
    if (watched == m_ui->FigScroll && event->type() == QEvent::KeyPress) {
        // The digit of a figure chooses it; the arrows step in the direction they point (a
        // horizontal scroll bar of its own takes only Up and Down).
        QScrollBar &figures = *m_ui->FigScroll;
        const int key = static_cast<QKeyEvent *>(event)->key();
        // setValue starts applyFigure through valueChanged. Stepping past either end is clamped by
        // the scroll bar's range.
        if (key >= Qt::Key_0 && key < Qt::Key_0 + kFigureCount)
            figures.setValue(key - Qt::Key_0);
        else if (key == Qt::Key_Right)
            figures.setValue(figures.value() + 1);
        else if (key == Qt::Key_Left)
            figures.setValue(figures.value() - 1);
        else
            return QDialog::eventFilter(watched, event);
        // Handled keys are consumed, so the scroll bar does not also act on them.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zxf
