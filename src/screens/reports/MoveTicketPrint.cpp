#include "MoveTicketPrint.h"

#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "data/AppContext.h"
#include "data/Prompts.h"
#include "rules/reports/ReportTexts.h"

namespace mes::reports {

namespace {

constexpr double kTwipsPerInch = 1440.0;
// The right tag is the left one moved by this much.
constexpr int kRightShift = 7937;
// The section both tags stand in, and the dotted line between them.
constexpr int kSectionHeight = 5670;
constexpr int kDividerX = 7935;

// The tag's fonts: Korean text in a Hangul face that keeps its blanks in a PDF; the barcode
// text in a plain Latin face.
const QString kKoreanFace = QStringLiteral("NanumBarunGothic");
const QString kLatinFace = QStringLiteral("DejaVu Sans");

enum class Face { Korean, Latin };

// What a text box shows: a fixed caption or one field of the tag's half.
using Field = QString TicketHalf::*;

struct TextBox {
  int x, y, w, h;
  QString caption;       // fixed text, when field is null
  Field field = nullptr;
  double points;
  Qt::Alignment align;
  Face face = Face::Korean;
  bool bold = true;
  // Where the right tag's copy stands when it is not exactly the shift away.
  int rightX = -1, rightY = -1;
};

const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
const Qt::Alignment kCentre = Qt::AlignCenter;

const QList<TextBox>& textBoxes() {
  static const QList<TextBox> boxes{
      {300, 307, 2265, 465, QStringLiteral("부품식별표"), nullptr, 18, kLeft},
      {2340, 307, 2265, 465, QStringLiteral("  (주)VRO"), nullptr, 18, kLeft, Face::Korean, true,
       10380, 307},
      {4230, 230, 3465, 675, {}, &TicketHalf::barcode, 24.75, kRight, Face::Latin, false, 12135,
       230},
      {5100, 630, 1950, 270, {}, &TicketHalf::runNo, 9, kRight, Face::Korean, true, 13000, 630},
      {300, 1050, 1410, 360, QStringLiteral("차 종"), nullptr, 12, kCentre},
      {1710, 1000, 2280, 360, {}, &TicketHalf::carName, 15, kCentre},
      {3990, 1050, 1410, 360, QStringLiteral("납품장소"), nullptr, 12, kCentre},
      {5415, 960, 2250, 540, QStringLiteral("(주)VRO"), nullptr, 18, kCentre, Face::Korean, true,
       13350, 975},
      {300, 1750, 1410, 360, QStringLiteral("품 번"), nullptr, 12, kCentre},
      {1710, 1750, 5945, 345, {}, &TicketHalf::pumbun, 15, kCentre},
      {300, 2500, 1410, 360, QStringLiteral("수량"), nullptr, 12, kCentre},
      {1710, 2500, 5945, 360, {}, &TicketHalf::containerQty, 15, kCentre},
      {300, 3250, 1410, 360, QStringLiteral("생산일자"), nullptr, 12, kCentre},
      {1710, 3250, 5945, 360, {}, &TicketHalf::workDate, 15, kCentre},
      {300, 4035, 1410, 360, QStringLiteral("LOT_NO"), nullptr, 12, kCentre},
      {1740, 4035, 3135, 360, {}, &TicketHalf::lotNo, 15, kCentre, Face::Korean, true, 9638, 4035},
      {300, 4800, 1410, 360, QStringLiteral("작업자"), nullptr, 12, kCentre},
      {1710, 4800, 3135, 345, {}, &TicketHalf::worker, 15, kCentre},
      {4860, 4065, 795, 345, QStringLiteral("검"), nullptr, 12, kCentre},
      {4845, 4680, 795, 345, QStringLiteral("사"), nullptr, 12, kCentre, Face::Korean, true, 12780,
       4725},
  };
  return boxes;
}

// The frames of the left tag.
const QList<QRect>& frames() {
  static const QList<QRect> rects = [] {
    QList<QRect> r;
    const int tops[] = {800, 1550, 2300, 3050, 3800, 4575};
    const int heights[] = {750, 750, 750, 750, 775, 725};
    for (int i = 0; i < 6; ++i) r << QRect(300, tops[i], 1410, heights[i]);
    r << QRect(1710, 800, 2280, 750) << QRect(3990, 800, 1410, 750) << QRect(5400, 800, 2250, 750);
    for (int i = 1; i < 4; ++i) r << QRect(1710, tops[i], 5945, heights[i]);
    r << QRect(1710, 3800, 3135, 775) << QRect(1710, 4575, 3135, 725);
    r << QRect(4845, 3800, 795, 1505) << QRect(5640, 3800, 2010, 1500);
    return r;
  }();
  return rects;
}

QFont fontOf(Face face, double points, bool bold) {
  QFont f(face == Face::Korean ? kKoreanFace : kLatinFace);
  // Sized in twips, the painter's unit, so that the device's scale is applied once.
  f.setPixelSize(qRound(points * 20));
  f.setBold(bold);
  return f;
}

void drawText(QPainter& p, const QRect& r, const QString& text, QFont font,
              Qt::Alignment align) {
  // A text wider than its box is set smaller rather than run over its neighbours: the barcode
  // text in particular is wider than its box in any face but the one it was laid out in.
  const int wide = QFontMetrics(font).horizontalAdvance(text);
  if (wide > r.width())
    font.setPixelSize(qMax(1, int(font.pixelSize() * double(r.width()) / wide)));
  p.setFont(font);
  p.drawText(r, int(align) | Qt::TextSingleLine | Qt::TextDontClip, text);
}

}  // namespace

void paintTicket(QPainter& p, const TicketData& t) {
  p.save();
  // The model's name, large and grey, behind the body of each tag; the right tag shows the
  // left tag's field, as the layout has no twin of it.
  const QFont big = fontOf(Face::Korean, 50.25, true);
  for (const QRect& r : {QRect(1725, 2355, 3465, 2340), QRect(9615, 2310, 3465, 2340)}) {
    p.fillRect(r, QColor(0xE0, 0xE0, 0xE0));
    p.setPen(QColor(0xC0, 0xC0, 0xC0));
    drawText(p, r, t.carName3, big, kCentre);
  }

  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(Qt::black, 15));
  for (const QRect& r : frames()) {
    p.drawRect(r);
    p.drawRect(r.translated(kRightShift, 0));
  }
  p.setPen(QPen(Qt::black, 15, Qt::DotLine));
  p.drawLine(kDividerX, 0, kDividerX, kSectionHeight);

  p.setPen(Qt::black);
  for (const TextBox& b : textBoxes()) {
    const QFont font = fontOf(b.face, b.points, b.bold);
    const QRect left(b.x, b.y, b.w, b.h);
    const QRect right(b.rightX >= 0 ? b.rightX : b.x + kRightShift, b.rightY >= 0 ? b.rightY : b.y,
                      b.w, b.h);
    drawText(p, left, b.field ? t.left.*b.field : b.caption, font, b.align);
    drawText(p, right, b.field ? t.right.*b.field : b.caption, font, b.align);
  }
  p.restore();
}

bool paintTicketPage(QPagedPaintDevice& device, const TicketData& t) {
  device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                   QMarginsF(0, 0, 0, 0)));
  QPainter p;
  if (!p.begin(&device)) return false;
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(device.logicalDpiX() / kTwipsPerInch, device.logicalDpiY() / kTwipsPerInch);
  paintTicket(p, t);
  return p.end();
}

bool PdfTicketOutput::output(const TicketData& t) {
  QPdfWriter pdf(path_);
  pdf.setResolution(int(kTwipsPerInch));
  pdf.setTitle(QStringLiteral("부품식별표 ") + t.left.runNo);
  pdf.setCreator(kProgramTitle);
  if (!paintTicketPage(pdf, t)) {
    prompter().messageBox(text::kTicketNotMade + path_,
                          text::kErrorTitle, PromptIcon::Critical);
    return false;
  }
  return true;
}

bool PrinterTicketOutput::output(const TicketData& t) {
  if (QPrinterInfo::availablePrinters().isEmpty()) {
    // A panel without a printer keeps the tag as a PDF the office can print.
    const QString dir = homePath(QStringLiteral("tickets"));
    QDir().mkpath(dir);
    const QString path =
        QDir(dir).filePath(QStringLiteral("부품식별표_%1.pdf").arg(t.left.runNo));
    PdfTicketOutput pdf(path);
    if (!pdf.output(t)) return false;
    prompter().messageBox(text::kTicketAsPdf + path,
                          kProgramTitle, PromptIcon::Information);
    return true;
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setFullPage(true);
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                    QMarginsF(0, 0, 0, 0)));
  QPrintPreviewDialog preview(&printer, parent_);
  preview.setWindowTitle(QStringLiteral("부품식별표"));
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                   [&t](QPrinter* device) { paintTicketPage(*device, t); });
  preview.exec();
  return true;
}

bool printMoveTicket(const MoveTicketRow& row, TicketOutput& output) {
  const std::optional<TicketData> t = prepareMoveTicket(row);
  if (!t) return false;
  return output.output(*t);
}

}  // namespace mes::reports
