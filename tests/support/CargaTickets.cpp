/*
 * Drives the invoice window's ticket loading with real mouse clicks and checks each step with the
 * test macros. Any failed check returns from the helper at once and marks the running test as
 * failed. The list window is held by a QPointer so that its closing can be observed.
 */
#include "CargaTickets.h"

#include "sales/invoice/frmFacturacion.h"
#include "sales/pos/ListaTickets.h"
#include "sales/pos/frmGridTickets.h"

#include "core/shell/ModVentanas.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/GridDocumento.h"

#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;

void CargarTickets(frmFacturacion *f, int tickets, const std::function<void(frmGridTickets *)> &buscar)
{
    QTest::mouseClick(f->cmdCargarTicket(), Qt::LeftButton);
    QPointer<frmGridTickets> lista =
        qobject_cast<frmGridTickets *>(ModVentanas::Abierta(u"frmGridTickets"_s));
    QVERIFY(lista);
    if (buscar) {
        buscar(lista);
        // A failure inside the caller's refinement stops here, so no later click runs on a
        // half-built search.
        if (QTest::currentTestFailed())
            return;
    }
    QTest::mouseClick(lista->cmdbuscar, Qt::LeftButton);
    QTableWidget *encontrados = lista->MSFGTicket;
    QCOMPARE(ModMSFlexGrid::Renglones(encontrados), tickets);
    for (int r = 0; r < tickets; ++r) {
        const QRect marca =
            encontrados->visualRect(encontrados->model()->index(r, ModMSFlexGrid::ColTicket::Marca));
        // Each mark is clicked at the centre of its cell in the Marca column, row by row, as a
        // clerk would tick it.
        QTest::mouseClick(encontrados->viewport(), Qt::LeftButton, {}, marca.center());
    }
    QTest::mouseClick(lista->cmdAceptar, Qt::LeftButton);
    // The QPointer turns null once the list window is destroyed, so this waits until Aceptar has
    // closed it.
    QTRY_VERIFY(lista.isNull());
    QVERIFY(ModMSFlexGrid::DocumentoDeTickets);
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f));
}
