/*
 * Runs the deposit form end to end on each database engine. init builds the test database, starts
 * recording notices and shows a new form that deletes itself when closed. revisiones types the
 * bank and the payment form key by key into the two combo boxes, then sets the authorisation, the
 * check box and the amount, and presses save. It then compares the recorded notice and the rows
 * read back from DEPOSITO. A rejected input leaves the table empty and the form open; an accepted
 * one stores one row and closes the form.
 */
#include "BaseDePrueba.h"
#include "MundoRecargas.h"
#include "Pruebas.h"
#include "Teclado.h"

#include "airtime/ModDeposito.h"
#include "airtime/frmDeposito.h"
#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Importes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

class tst_frmDeposito : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void revisiones_data();
    void revisiones();

private:
    BaseDePrueba m_base;
    // Created in init and reset in cleanup, so each case sees only the notices it caused.
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    // A QPointer turns null when the form deletes itself, so revisiones can tell a closed form
    // from an open one without touching freed memory.
    QPointer<frmDeposito> m_ventana;
};
KANTELO_PRUEBA(tst_frmDeposito)

void tst_frmDeposito::init()
{
    // init reads the engine from the current data row, so every test function here needs a "motor"
    // column; on pg without a server the case is skipped before any setup.
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(MundoRecargas::Preparar(m_base, motor));
    m_mensajes = std::make_unique<MensajesGrabadora>();
    m_ventana = new frmDeposito;
    // A successful save closes the form, and this flag makes that close delete it, which is what
    // the final QTRY_VERIFY waits for.
    m_ventana->setAttribute(Qt::WA_DeleteOnClose);
    m_ventana->show();
    // Keys are typed into the form later, so it must be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(m_ventana));
}

void tst_frmDeposito::cleanup()
{
    // Deleting a null target does nothing, so this also covers a form that the save already
    // closed.
    delete m_ventana.data();
    m_mensajes.reset();
    m_base.Limpiar();
}

// Bank, form and authorisation filled and an amount above 0, in that order;
// then one row and the notice.
void tst_frmDeposito::revisiones_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("banco");
    QTest::addColumn<QString>("forma");
    QTest::addColumn<QString>("autorizacion");
    QTest::addColumn<QString>("monto");
    QTest::addColumn<QString>("visto");
    QTest::addColumn<QString>("fila"); // empty: nothing stored
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "sin banco")) << m << QString() << u"Ventanilla"_s << u"A1"_s << u"10"_s
                                                  << u"Kantelo | El Banco es requerido"_s << QString();
        QTest::newRow(NombreFila(m, "sin forma"))
            << m << u"Oxxo"_s << QString() << u"A1"_s << u"10"_s
            << u"Kantelo | La Forma de Pago es requerida"_s << QString();
        // Two spaces must be rejected like an empty authorisation.
        QTest::newRow(NombreFila(m, "sin autorización"))
            << m << u"Oxxo"_s << u"Ventanilla"_s << u"  "_s << u"10"_s
            << u"Kantelo | El No. de Autorización es requerido"_s << QString();
        QTest::newRow(NombreFila(m, "monto 0")) << m << u"Oxxo"_s << u"Ventanilla"_s << u"A1"_s << u"0"_s
                                                << u"Kantelo | El Monto debe ser mayor a 0"_s << QString();
        // IDOBANCO 3 and IDFORMAPAGO 3 are the ids of the chosen list entries; the apostrophe in
        // the authorisation must be stored as typed; RFACTURA 1, QUE, QUIEN and DONDE are the same
        // in every accepted row.
        QTest::newRow(NombreFila(m, "registrado"))
            << m << u"Banco Azteca"_s << u"Practicaja"_s << u"AUT-'77"_s << u"1250.5"_s
            << u"Kantelo | Depósito registrado"_s
            << u"3|Banco Azteca|3|Practicaja|AUT-'77|1|A|CAJERO|CAJA1"_s;
        // A bank not in the list is stored with id 0, while a payment form that matches an entry
        // takes that entry's id, 1 here.
        QTest::newRow(NombreFila(m, "banco escrito"))
            << m << u"Banorte"_s << u"Transferencia"_s << u"9"_s << u"3"_s
            << u"Kantelo | Depósito registrado"_s << u"0|Banorte|1|Transferencia|9|1|A|CAJERO|CAJA1"_s;
        // Not completed to the entries they begin.
        QTest::newRow(NombreFila(m, "comienzos escritos"))
            << m << u"BANCO"_s << u"TRANS"_s << u"9"_s << u"3"_s << u"Kantelo | Depósito registrado"_s
            << u"0|BANCO|0|TRANS|9|1|A|CAJERO|CAJA1"_s;
    }
}

void tst_frmDeposito::revisiones()
{
    QFETCH(QString, banco);
    QFETCH(QString, forma);
    QFETCH(QString, autorizacion);
    QFETCH(QString, monto);
    QFETCH(QString, visto);
    QFETCH(QString, fila);
    // Typed key by key into each box, as the clerk does.
    m_ventana->activateWindow();
    // The typed keys go to whichever widget has focus, so the window must be active first.
    QVERIFY(QTest::qWaitForWindowActive(m_ventana));
    for (const auto &[lista, texto] :
         {std::pair{m_ventana->txtBanco, banco}, {m_ventana->txtMetodo, forma}}) {
        lista->setFocus();
        TeclearEnFoco(texto);
        // The combo must show exactly the typed text, with no entry completed from it.
        QCOMPARE(lista->currentText(), texto);
    }
    m_ventana->txtNoAutorizacion->setText(autorizacion);
    m_ventana->Check1->setChecked(true);
    m_ventana->TdbCambio->setValor(Decimal::Leer(monto));
    QTest::mouseClick(m_ventana->CmdGuardar, Qt::LeftButton);
    // Rejections are expected as exclamation notices and the save as an information notice, and
    // exactly one of them.
    QCOMPARE(
        Vistos(*m_mensajes, fila.isEmpty() ? Mensajes::Icono::Exclamacion : Mensajes::Icono::Informacion),
        QStringList{visto});
    // Columns are joined with '|' so that each row becomes one string to compare with "fila"; the
    // CASTs let the numeric ids be joined on both engines.
    const QStringList filas = Textos(u"SELECT CAST(IDOBANCO AS TEXT) || '|' || BANCO || '|' || "
                                     u"CAST(IDFORMAPAGO AS TEXT) || '|' || FORMAPAGO || "
                                     "'|' || NOAUTORIZACION || '|' || CAST(RFACTURA AS TEXT) || '|' || QUE "
                                     "|| '|' || QUIEN || '|' || DONDE "
                                     "FROM DEPOSITO"_s);
    if (fila.isEmpty()) {
        QCOMPARE(filas, QStringList());
        // A rejected save keeps the form open so the clerk can correct it.
        QVERIFY(m_ventana);
        return;
    }
    QCOMPARE(filas, QStringList{fila});
    // The save must fill every time column and leave RESPUESTA null, and exactly one row may do
    // so.
    QCOMPARE(ValorEntero(
                 u"SELECT COUNT(*) FROM DEPOSITO WHERE FECHA IS NOT NULL AND CUANDO IS NOT NULL AND "
                 "HORA IS NOT NULL AND MINUTO IS NOT NULL AND SEGUNDO IS NOT NULL AND RESPUESTA IS NULL"_s),
             1);
    // The stored MONTO, read back as an amount, must equal the amount set, for example 1250.5 in
    // the registered case.
    QCOMPARE(ModEstandar::LeerImporte(Valor(u"SELECT MONTO FROM DEPOSITO"_s), 2), Decimal::Leer(monto));
    // A close with WA_DeleteOnClose deletes the form through the event loop, so the pointer only
    // turns null after a wait.
    QTRY_VERIFY(!m_ventana);
}

#include "tst_frmDeposito.moc"
