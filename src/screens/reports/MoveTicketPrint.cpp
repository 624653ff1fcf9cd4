#include "MoveTicketPrint.h"

#include <QBuffer>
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
#include "data/ModFN.h"
#include "data/ReplaceFile.h"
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
      // The barcode text's designed box runs down over the run number's, and the run number's
      // over the frame below: the one ends where the other begins, a little higher than
      // designed, so that the 9 pt number keeps its size inside the inset.
      {4230, 230, 3465, 360, {}, &TicketHalf::barcode, 24.75, kRight, Face::Latin, false, 12135,
       230},
      {5100, 590, 1950, 310, {}, &TicketHalf::runNo, 9, kRight, Face::Korean, true, 13000, 590},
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

// The frames' lines are drawn this wide, centred on the frame's edge.
constexpr int kLineWidth = 15;
// The clear space every text keeps inside its box, measured from the inner edge of a frame
// line: a text fitted to its box would otherwise touch the lines on both sides.
constexpr int kInset = 30;
// The band above the frames that holds the title, the barcode text and the run number.
const QRect kHeadBand(300, 0, 7355, 800);

// The room a text of the tag has: its box cut to the frame it stands in (the designed boxes
// overrun their frames here and there), or to the band above the frames, less the inset.
QRectF textRoom(const QRect& box, const QList<QRect>& frameRects, const QRect& headBand) {
  QRectF room = headBand;
  for (const QRect& f : frameRects)
    if (f.contains(box.center())) {
      room = f;
      break;
    }
  const double inner = kLineWidth / 2.0 + kInset;
  room.adjust(inner, inner, -inner, -inner);
  return room.intersected(QRectF(box).adjusted(kInset, kInset, -kInset, -kInset));
}

// Sets text in room by the room's alignment, keeping its ink inside: a text that does not fit
// is set smaller rather than run over its neighbours (the barcode text in particular is wider
// than its box in any face but the one it was laid out in).
void drawText(QPainter& p, const QRectF& room, const QString& text, QFont font,
              Qt::Alignment align) {
  if (text.isEmpty() || room.isEmpty()) return;
  // What the text covers from its pen position: its advance (leading blanks indent it) and
  // its glyphs' ink.
  auto extent = [&text](const QFont& f) {
    const QFontMetricsF m(f);
    const QRectF ink = m.tightBoundingRect(text);
    return QRectF(QPointF(qMin(0.0, ink.left()), ink.top()),
                  QPointF(qMax(m.horizontalAdvance(text), ink.right()), ink.bottom()));
  };
  QRectF e = extent(font);
  const double fit = qMin(room.width() / e.width(), room.height() / e.height());
  if (fit < 1) {
    font.setPixelSize(qMax(1, int(font.pixelSize() * fit)));
    e = extent(font);
    // Glyphs do not always shrink exactly in proportion.
    while ((e.width() > room.width() || e.height() > room.height()) && font.pixelSize() > 1) {
      font.setPixelSize(font.pixelSize() - 1);
      e = extent(font);
    }
  }
  double x = align & Qt::AlignRight     ? room.right() - e.right()
             : align & Qt::AlignHCenter ? room.center().x() - e.width() / 2 - e.left()
                                        : room.left() - e.left();
  // Capitals and digits centred on the room's middle, so that texts of one size in one row
  // share their baseline; then the ink moved inside where it would stick out.
  double y = room.center().y() + QFontMetricsF(font).capHeight() / 2;
  x = qBound(room.left() - e.left(), x, room.right() - e.right());
  y = qBound(room.top() - e.top(), y, room.bottom() - e.bottom());
  p.setFont(font);
  p.drawText(QPointF(x, y), text);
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
    drawText(p, QRectF(r).adjusted(kInset, kInset, -kInset, -kInset), t.carName3, big, kCentre);
  }

  QList<QRect> rightFrames;
  for (const QRect& r : frames()) rightFrames << r.translated(kRightShift, 0);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(Qt::black, kLineWidth));
  for (const QRect& r : frames() + rightFrames) p.drawRect(r);
  p.setPen(QPen(Qt::black, kLineWidth, Qt::DotLine));
  p.drawLine(kDividerX, 0, kDividerX, kSectionHeight);

  p.setPen(Qt::black);
  const QRect rightBand = kHeadBand.translated(kRightShift, 0);
  for (const TextBox& b : textBoxes()) {
    const QFont font = fontOf(b.face, b.points, b.bold);
    const QRect left(b.x, b.y, b.w, b.h);
    const QRect right(b.rightX >= 0 ? b.rightX : b.x + kRightShift, b.rightY >= 0 ? b.rightY : b.y,
                      b.w, b.h);
    drawText(p, textRoom(left, frames(), kHeadBand), b.field ? t.left.*b.field : b.caption, font,
             b.align);
    drawText(p, textRoom(right, rightFrames, rightBand), b.field ? t.right.*b.field : b.caption,
             font, b.align);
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

TicketOutcome PdfTicketOutput::output(const TicketData& t) {
  // The page is made whole in memory first: a ticket of the same run kept earlier is replaced
  // only by a complete one, never cut short by a full disk.
  QBuffer document;
  document.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&document);
  pdf.setResolution(int(kTwipsPerInch));
  pdf.setTitle(QStringLiteral("부품식별표 ") + t.left.runNo);
  pdf.setCreator(kProgramTitle);
  QString why;
  const bool made = paintTicketPage(pdf, t);
  if (!made || !replaceFile(path_, document.data(), FileAccess::AsBefore, &why)) {
    if (made)
      writeErrorLog(DbError{kFileFailure, why}, QStringLiteral("%1 could not be written").arg(path_),
                    QStringLiteral("PdfTicketOutput"));
    prompter().messageBox(text::kTicketNotMade + path_,
                          text::kErrorTitle, PromptIcon::Critical);
    return TicketOutcome::NotMade;
  }
  return TicketOutcome::Out;
}

bool PrinterTicketOutput::hasPrinter() const {
  return !QPrinterInfo::availablePrinters().isEmpty();
}

TicketOutcome PrinterTicketOutput::output(const TicketData& t) {
  if (!hasPrinter()) {
    // A panel without a printer keeps the tag as a PDF the office can print.
    const QString dir = homePath(QStringLiteral("tickets"));
    QDir().mkpath(dir);
    const QString path =
        QDir(dir).filePath(QStringLiteral("부품식별표_%1.pdf").arg(t.left.runNo));
    PdfTicketOutput pdf(path);
    const TicketOutcome made = pdf.output(t);
    if (made == TicketOutcome::Out)
      prompter().messageBox(text::kTicketAsPdf + path, kProgramTitle, PromptIcon::Information);
    return made;
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setFullPage(true);
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                    QMarginsF(0, 0, 0, 0)));
  QPrintPreviewDialog preview(&printer, parent_);
  preview.setWindowTitle(QStringLiteral("부품식별표"));
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                   [&t](QPrinter* device) { paintTicketPage(*device, t); });
  // The preview is accepted only once its print dialog was accepted and the pages were sent;
  // closing either dialog prints nothing.
  return preview.exec() == QDialog::Accepted ? TicketOutcome::Out : TicketOutcome::Cancelled;
}

TicketOutcome printMoveTicket(const MoveTicketRow& row, TicketOutput& output) {
  const std::optional<TicketData> t = prepareMoveTicket(row);
  if (!t) return TicketOutcome::NotMade;
  return output.output(*t);
}

}  // namespace mes::reports
