#pragma once
// A picture viewer that the worker drags with the left button and closes with a double click.
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QWidget>

class QLabel;

class frmImgShow : public QWidget {
  Q_OBJECT
 public:
  // Shows the one viewer (created when needed) with that picture, 10000 x 10000 twips at
  // 1000, 1000, without waiting.
  static frmImgShow* showPicture(const QPixmap& picture);
  static frmImgShow* instance() { return instance_; }
  QLabel* img() const { return img_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit frmImgShow(QWidget* parent = nullptr);
  QLabel* img_;
  bool dragging_ = false;
  QPoint grab_;
  static inline QPointer<frmImgShow> instance_;
};

// Shows a picture in the one viewer.
void gsShowImage(const QPixmap& picture);
// Latin letters and digits in that control, whatever input method the panel runs.
void gsImeAlpha(QWidget* control);
