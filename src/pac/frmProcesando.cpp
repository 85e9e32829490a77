#include "frmProcesando.h"

#include "core/base/Geometria.h"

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

    Label1 = new QLabel(u"Procesando Solicitud, espere un momento..."_s, this);
    Label1->setObjectName(u"Label1"_s);
    QFont letra(u"MS Sans Serif"_s);
    letra.setStyleHint(QFont::SansSerif);
    letra.setPointSizeF(9.75);
    letra.setBold(true);
    Label1->setFont(letra);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(0, 0, width(), height());

    if (const QScreen *pantalla = QGuiApplication::primaryScreen()) {
        const QRect area = pantalla->availableGeometry();
        move(area.center() - rect().center());
    }
}
