/*
 * Runs the serial-number dialog of a delivery line through scripted clicks and checks what it
 * shows and stores. Each data row gives a quantity, a list of actions, and the expected grid,
 * button states, informational messages and final list of serial records. captura seeds a delivery
 * state with one record from another line and fills the dialog's header fields. GuionModal then
 * plays the actions once the dialog is up inside exec, snapshotting the grid and buttons just
 * before the closing action. After exec returns, the collected views and the state's records are
 * compared with the row.
 */
#include "GuionModal.h"
#include "Pruebas.h"

#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "doclines/GridDocumento.h"
#include "inventory/frmSurtimientoDeSeries.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

class tst_frmSurtimientoDeSeries : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A fresh recorder is made for each data row, so the messages read through Vistos are only
    // those of that row's run.
    void init() { m_mensajes = std::make_unique<MensajesGrabadora>(); }
    void cleanup() { m_mensajes.reset(); }

    void captura_data();
    void captura();

private:
    std::unique_ptr<MensajesGrabadora> m_mensajes;
};
KANTELO_PRUEBA(tst_frmSurtimientoDeSeries)

void tst_frmSurtimientoDeSeries::captura_data()
{
    // Actions: "+text" typed and added, "S/N", "-r" row r chosen and "x",
    // then "Aceptar", "Salir" or "cerrar" (the close box).
    QTest::addColumn<QString>("cantidad");
    QTest::addColumn<QStringList>("acciones");
    QTest::addColumn<QStringList>("filas");      // the grid before the dialog ends
    QTest::addColumn<QString>("habilitados");    // Agregar, S/N, x
    QTest::addColumn<QStringList>("mensajes");
    QTest::addColumn<QStringList>("lista");      // the delivery's list afterwards
    const QString previa = u"P0/9/OTRO"_s;
    const QString borrar = u"Kantelo | No existen partidas para borrar"_s;
    // The typed text is three spaces; no row is added, so the grid shows one empty row, read as
    // "|".
    QTest::newRow("serie en blanco") << u"2"_s << QStringList{u"+   "_s, u"Salir"_s} << QStringList{u"|"_s}
                                     << u"111"_s << QStringList{} << QStringList{previa};
    // With a quantity of 3 the fourth serial is refused without any message. Agregar still reads
    // enabled and S/N disabled.
    QTest::newRow("la cuarta de 3 se rechaza")
        << u"3"_s << QStringList{u"+A"_s, u"+B"_s, u"+C"_s, u"+D"_s, u"Aceptar"_s}
        << QStringList{u"1|A"_s, u"2|B"_s, u"3|C"_s} << u"101"_s << QStringList{}
        << QStringList{previa, u"A/4/TV-32"_s, u"B/4/TV-32"_s, u"C/4/TV-32"_s};
    QTest::newRow("repetida") << u"2"_s << QStringList{u"+A"_s, u"+A"_s, u"Aceptar"_s}
                              << QStringList{u"1|A"_s, u"2|A"_s} << u"101"_s << QStringList{}
                              << QStringList{previa, u"A/4/TV-32"_s, u"A/4/TV-32"_s};
    // One S/N click fills all three rows and leaves the three buttons disabled ("000").
    QTest::newRow("S/N de 3") << u"3"_s << QStringList{u"S/N"_s, u"Aceptar"_s}
                              << QStringList{u"1|S/N"_s, u"2|S/N"_s, u"3|S/N"_s} << u"000"_s << QStringList{}
                              << QStringList{previa, u"S/N/4/TV-32"_s, u"S/N/4/TV-32"_s, u"S/N/4/TV-32"_s};
    // "-2" selects the second row and removes B. Salir then leaves only the seeded record in the
    // list.
    QTest::newRow("borrar la de en medio") << u"3"_s << QStringList{u"+A"_s, u"+B"_s, u"+C"_s, u"-2"_s, u"Salir"_s}
                                           << QStringList{u"1|A"_s, u"3|C"_s} << u"101"_s << QStringList{}
                                           << QStringList{previa};
    // The first deletion empties the grid silently; the second, on an empty grid, gives the one
    // informational message.
    QTest::newRow("borrar la unica no dice nada")
        << u"2"_s << QStringList{u"+A"_s, u"-1"_s, u"-1"_s, u"Salir"_s} << QStringList{u"|"_s} << u"101"_s
        << QStringList{borrar} << QStringList{previa};
    QTest::newRow("el cuadro de cierre descarta")
        << u"2"_s << QStringList{u"+A"_s, u"+B"_s, u"cerrar"_s} << QStringList{u"1|A"_s, u"2|B"_s} << u"101"_s
        << QStringList{} << QStringList{previa};
    // 201 characters are typed, but the box's 200-character limit keeps only 200.
    QTest::newRow("200 caracteres") << u"1"_s << QStringList{u"+"_s + QString(201, u'x'), u"Aceptar"_s}
                                    << QStringList{u"1|"_s + QString(200, u'x')} << u"101"_s << QStringList{}
                                    << QStringList{previa, QString(200, u'x') + u"/4/TV-32"_s};
    // A quantity of 2.5 allows a single row here, so B is refused.
    QTest::newRow("fraccion: una pieza") << u"2.5"_s << QStringList{u"+A"_s, u"+B"_s, u"Aceptar"_s}
                                         << QStringList{u"1|A"_s} << u"101"_s << QStringList{}
                                         << QStringList{previa, u"A/4/TV-32"_s};
}

// The serial dialog of line 4 (TV-32): what it takes and refuses, and what
// reaches the delivery's list, which already holds another line's record.
void tst_frmSurtimientoDeSeries::captura()
{
    QFETCH(QString, cantidad);
    QFETCH(QStringList, acciones);
    QFETCH(QStringList, filas);
    QFETCH(QString, habilitados);
    QFETCH(QStringList, mensajes);
    QFETCH(QStringList, lista);
    EstadoSurtimiento estado;
    // The seeded record checks that the dialog appends to the existing list rather than replacing
    // it.
    estado.AgregarPartida({{u"P0"_s, 9, u"OTRO"_s}});
    frmSurtimientoDeSeries dialogo(estado);
    dialogo.tdbPartida->setValor(Decimal(4));
    dialogo.txtArticulo->setText(u"TV-32"_s);
    dialogo.lblDescripcion->setText(u"TELEVISOR 32"_s);
    dialogo.tdbCantidad->setValor(Decimal::Leer(cantidad));
    // The header fields are set from code above but must stay read-only to the user.
    QVERIFY(dialogo.tdbPartida->isReadOnly() && dialogo.txtArticulo->isReadOnly() &&
            dialogo.tdbCantidad->isReadOnly());
    QCOMPARE(dialogo.txtSerie->maxLength(), 200);

    QStringList vistas;
    QString estados;
    GuionModal guion;
    // The actions must run inside this callback, which fires when the dialog's window appears,
    // because exec blocks until the dialog closes. An empty Pendientes afterwards shows that it
    // ran.
    guion.Luego(u"frmSurtimientoDeSeries"_s, [&](QWidget *) {
        for (const QString &a : acciones) {
            // The snapshot is taken before the closing action runs. Each grid row from 1 up to
            // Renglones becomes "column0|column1", and each of the three buttons adds '1' or '0'.
            if (a == u"Aceptar"_s || a == u"Salir"_s || a == u"cerrar"_s) {
                for (int r = 1; r <= Renglones(dialogo.MSFGSeries); ++r)
                    vistas << Celda(dialogo.MSFGSeries, r, 0) + u"|"_s + Celda(dialogo.MSFGSeries, r, 1);
                for (QPushButton *b : {dialogo.cmdAgregar, dialogo.cmdSinSurtir, dialogo.cmdBorrar})
                    estados += b->isEnabled() ? u'1' : u'0';
            }
            if (a == u"Aceptar"_s)
                QTest::mouseClick(dialogo.cmdAceptar, Qt::LeftButton);
            else if (a == u"Salir"_s)
                QTest::mouseClick(dialogo.cmdSalir, Qt::LeftButton);
            else if (a == u"cerrar"_s)
                dialogo.close();
            else if (a == u"S/N"_s)
                QTest::mouseClick(dialogo.cmdSinSurtir, Qt::LeftButton);
            else if (a.startsWith(u'-')) {
                // The row in the action is 1-based and the table is 0-based: "-2" selects row
                // index 1, column 0.
                dialogo.MSFGSeries->setCurrentCell(a.mid(1).toInt() - 1, 0);
                QTest::mouseClick(dialogo.cmdBorrar, Qt::LeftButton);
            } else {
                // The text after '+' is typed and added. A box left non-empty adds a marker to
                // vistas, so the comparison with filas fails.
                QTest::keyClicks(dialogo.txtSerie, a.mid(1));
                QTest::mouseClick(dialogo.cmdAgregar, Qt::LeftButton);
                // Taken or refused, the box is emptied for the next one.
                if (!dialogo.txtSerie->text().isEmpty())
                    vistas << u"caja no vaciada"_s;
            }
        }
    });
    // Returns after the script's Aceptar, Salir or close.
    dialogo.exec();
    QCOMPARE(guion.Pendientes(), QStringList());
    QCOMPARE(vistas, filas);
    QCOMPARE(estados, habilitados);
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Informacion), mensajes);
    QStringList registros;
    // Each stored record is flattened as serie/partida/articulo, in stored order.
    for (const SerieSurtida &s : estado.SeriesSurtimiento)
        registros << s.serie + u"/"_s + QString::number(s.partida) + u"/"_s + s.articulo;
    QCOMPARE(registros, lista);
    // The state's counter must agree with the number of records actually kept.
    QCOMPARE(estado.NumSeriesSurtimiento, qint32(lista.size()));
    // Aceptado is expected true exactly when the dialog added records beyond the seeded one.
    QCOMPARE(dialogo.Aceptado(), lista.size() > 1);
}

#include "tst_frmSurtimientoDeSeries.moc"
