/*
 * Drives a window's boxes and exit commands through real clicks and keystrokes, on top of the
 * two-sub-window setup it inherits. Teclear and Visitar move the focus the way a clerk would, and
 * Salir reports whether the command closed the window.
 */
#include "SalidaSinCajas.h"

#include "BaseDePrueba.h"
#include "Teclado.h"

#include "core/base/CajaFecha.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>

using namespace Qt::StringLiterals;

void SalidaSinCajas::Teclear(QWidget *caja, const QString &texto)
{
    QWidget *donde = caja;
    // A date box is clicked in its inner line edit, but the focus is still checked on the box
    // itself.
    if (auto *fecha = qobject_cast<CajaFecha *>(caja))
        donde = fecha->findChild<QLineEdit *>();
    ClicPorLaVentana(donde, Qt::LeftButton, QPoint(donde->width() / 3, donde->height() / 2));
    QVERIFY2(caja->hasFocus(), qPrintable(caja->objectName()));
    // The click selected what the box shows: the text typed replaces it.
    TeclearEnFoco(texto);
}

void SalidaSinCajas::Visitar()
{
    IrALaOtra();
    QCOMPARE(area.activeSubWindow(), otroMarco);
    QCOMPARE(QApplication::focusWidget(), otra);
}

bool SalidaSinCajas::Salir(QWidget *orden)
{
    ClicPorLaVentana(orden);
    // Pending deferred deletes are flushed, so a window closed by the command is gone, and its
    // guarded pointer null, before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return m_ventana.isNull() || !m_ventana->isVisible();
}

QStringList SalidaSinCajas::Filas(const QStringList &tablas)
{
    QStringList filas;
    for (const QString &tabla : tablas)
        filas << tabla + u'=' + QString::number(ValorEntero(u"SELECT COUNT(*) FROM "_s + tabla));
    return filas;
}
