#pragma once

#include <QPixmap>
#include <QWidget>

namespace quorimet {

// The start picture shown while the program starts: a frameless window the
// size of one JPEG picture, centred on the screen. It has no behaviour; the
// start-up closes it.
class TfrmQuorimetSplash : public QWidget
{
    Q_OBJECT

public:
    // The start picture's place among the shipped data files, for
    // Locations::dataFile().
    static constexpr const char *PictureFile = "images/splash.jpg";

    // Without a readable picture the window still shows the program's caption
    // on a plain 480 x 300 area, so that the start is visible.
    explicit TfrmQuorimetSplash(const QString &picturePath, QWidget *parent = nullptr);

    bool hasPicture() const { return !m_picture.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};

} // namespace quorimet
