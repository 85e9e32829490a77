/*
 * Builds a fixed-size wait dialog with a single bold, centred message and places it at the centre
 * of the primary screen. The dialog does nothing else: whoever runs a job shows it and hides it.
 */
#include "frmProcesando.h"

#include "core/base/Controles.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

using namespace Qt::StringLiterals;

frmProcesando::frmProcesando(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(u"frmProcesando"_s);
    setWindowTitle(u"Procesando Solicitud..."_s);
    setFixedSize(Twips(5145), Twips(615));

    QFont letra(u"MS Sans Serif"_s);
    letra.setStyleHint(QFont::SansSerif);
    letra.setPointSizeF(9.75);
    letra.setBold(true);
    // rect() is read after setFixedSize, so the label covers the whole dialog and its text stays
    // centred.
    Label1 = Controles::Etiqueta(this, u"Label1"_s, u"Procesando Solicitud, espere un momento..."_s, rect(),
                                 {.letra = letra, .alineacion = Qt::AlignCenter});

    // When there is no primary screen, the dialog keeps its default place.
    if (const QScreen *pantalla = QGuiApplication::primaryScreen()) {
        const QRect area = pantalla->availableGeometry();
        move(area.center() - rect().center());
    }
}
