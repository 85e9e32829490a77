#pragma once

#include <QDate>
#include <QMainWindow>
#include <QPixmap>
#include <QRect>
#include <QTime>

#include <array>

class QLabel;
class QMdiArea;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;

// The frame of the session: the toolbar from which every window opens, the
// status bar with the date and time, and the MDI area the child windows
// open in. Closing it ends the run.
class MIDZorvat : public QMainWindow {
    Q_OBJECT
public:
    explicit MIDZorvat(QWidget *parent = nullptr);
    ~MIDZorvat() override;

    // The start steps, run once before the window is first shown.
    void Form_Load();

    // A toolbar button's face (Index 1 to 8).
    void posiciones(int indice);
    // A toolbar menu entry, by its text.
    void Toolbar1_ButtonMenuClick(const QString &texto);

    // The tile behind the toolbar and the colour behind its buttons.
    void PintarToolBar();

    // Shrinks and moves the window, with the frame it has, into the area (a
    // screen's available geometry): it opens whole on a small screen. The
    // window does it with its primary screen when it is made.
    void AjustarAPantalla(const QRect &area);
    // The date and time texts of the status bar.
    static QString TextoFecha(const QDate &fecha);
    static QString TextoHora(const QTime &hora);

    QMdiArea *mdiArea;
    QToolBar *Toolbar1;
    std::array<QToolButton *, 8> Botones{}; // "Toolbar1_1" to "Toolbar1_8", by Index
    QStatusBar *StatusBar1;
    std::array<QLabel *, 5> Panels{}; // "Panels_1" to "Panels_5"

protected:
    void closeEvent(QCloseEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void CrearToolbar();
    void CrearStatusBar();
    void ActualizarDisponibles();
    void ActualizarReloj();
    void RedibujarFondo();

    QPixmap m_fondo;   // the picture stretched over the MDI area
    QPixmap m_mosaico; // the tile behind the toolbar, once painted
    QTimer *m_reloj;
    bool m_cargada = false;
};
