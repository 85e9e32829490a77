/*
 * Drives the customer name and RFC boxes of FrmReporteVentas and FrmReporteCobranza with simulated
 * key presses. The customers are those of the DatosReportes world plus the ones Clientes inserts.
 * init prepares the base, adds the customers, registers the report windows and starts recorders
 * for message boxes and error windows. cleanup reads the error count before closing windows and
 * clearing the base, then fails the row if any error window appeared. teclas replays each row's
 * steps through Paso and compares both boxes, the address label and the name box's caret and
 * selection; cobranza checks the same pair on the collections window.
 */
#include "BaseDePrueba.h"
#include "DatosReportes.h"
#include "Pruebas.h"
#include "VentanaErrores.h"
#include "VentanasPrueba.h"

#include "core/base/MensajesGrabadora.h"
#include "reports/FrmReporteCobranza.h"
#include "reports/FrmReporteVentas.h"
#include "reports/RegistroReportes.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Customers the edge cases need beside JUAN and MARIA: two names sharing a
// prefix, an apostrophe, and one RFC for two customers (UNO written first).
bool Clientes()
{
    // Each inner list follows the column order CONTRIBUYENTE, RFC, DIRECCION. GEMELO UNO is
    // inserted before GEMELO DOS.
    return InsertarFilas(u"CLIENTES"_s, u"CONTRIBUYENTE, RFC, DIRECCION"_s,
                         {{u"ABETO SA"_s, u"ABE010101AB1"_s, u"CALLE ABETO"_s},
                          {u"ABRIL SA"_s, u"ABR010101AB1"_s, u"CALLE ABRIL"_s},
                          {u"O'HARA"_s, u"OAH010101AB1"_s, u"CALLE O"_s},
                          {u"GEMELO UNO"_s, u"GEM010101AB1"_s, u"CALLE UNO"_s},
                          {u"GEMELO DOS"_s, u"GEM010101AB1"_s, u"CALLE DOS"_s}});
}

// One step: "n:text" / "r:text" types into the name / RFC box, "n:<Tecla>"
// presses a key there (Delete, Backspace, Return, End).
void Paso(QComboBox *nombre, QComboBox *rfc, const QString &paso)
{
    // Any step not starting with "n:" goes to the RFC box, not only "r:" steps.
    QComboBox *caja = paso.startsWith(u"n:"_s) ? nombre : rfc;
    // Drops the two-character prefix.
    const QString resto = paso.mid(2);
    caja->setFocus();
    if (resto == u"<Delete>"_s)
        QTest::keyClick(caja, Qt::Key_Delete);
    else if (resto == u"<Backspace>"_s)
        QTest::keyClick(caja, Qt::Key_Backspace);
    else if (resto == u"<Return>"_s)
        QTest::keyClick(caja, Qt::Key_Return);
    else if (resto == u"<End>"_s)
        QTest::keyClick(caja, Qt::Key_End);
    else
        QTest::keyClicks(caja, resto);
}

} // namespace

// The customer boxes of the report windows, a key at a time: completion
// with its caret and selection, deleting without completing again, each
// box emptying the other, the look-ups by name and by RFC, and what each
// box's key filter lets through.
class tst_CajasReporte : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void teclas_data();
    void teclas();
    void cobranza_data() { AgregarMotores(); }
    void cobranza();

private:
    BaseDePrueba m_base;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    std::unique_ptr<CierreVentanaErrores> m_errores;
};
KANTELO_PRUEBA(tst_CajasReporte)

void tst_CajasReporte::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(DatosReportes::Preparar(m_base, motor));
    QVERIFY(Clientes());
    RegistroReportes::RegistrarVentanas();
    m_mensajes = std::make_unique<MensajesGrabadora>();
    m_errores = std::make_unique<CierreVentanaErrores>();
}

void tst_CajasReporte::cleanup()
{
    // The error count and text are read before the recorder is destroyed. The check comes last, so
    // windows, recorders and base are all cleaned up even when it fails.
    const int errores = m_errores ? m_errores->veces : 0;
    const QString descripcion = m_errores ? m_errores->descripcion : QString();
    m_errores.reset();
    // Windows close while the message recorder still exists and after the error recorder is gone.
    CerrarYQuitar({u"FrmReporteVentas"_s, u"FrmReporteCobranza"_s});
    m_mensajes.reset();
    m_base.Limpiar();
    QVERIFY2(errores == 0, qPrintable(descripcion));
}

void tst_CajasReporte::teclas_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QStringList>("pasos");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("rfc");
    QTest::addColumn<QString>("direccion");
    // The name box's caret and selected text after the last step.
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("seleccion");
    struct Caso {
        const char *nombre;
        QStringList pasos;
        QString nombreCaja, rfc, direccion;
        int cursor;
        QString seleccion;
    };
    const QString puntos = u"..."_s;
    // Completion selects the tail it adds: typing "A" gives ABETO SA with the caret at 1 and "BETO
    // SA" selected. The emptying rows press Backspace once per character: 8 for ABRIL SA and 12
    // for ABR010101AB1. Two blanks typed afterwards leave the caret at 2.
    const QList<Caso> casos = {
        {"A completa ABETO SA", {u"n:A"_s}, u"ABETO SA"_s, {}, puntos, 1, u"BETO SA"_s},
        {"AB sigue en ABETO SA", {u"n:AB"_s}, u"ABETO SA"_s, {}, puntos, 2, u"ETO SA"_s},
        {"Delete deja AB sin completar", {u"n:AB"_s, u"n:<Delete>"_s}, u"AB"_s, {}, puntos, 2, {}},
        {"la tecla siguiente completa otra vez", {u"n:AB"_s, u"n:<Delete>"_s, u"n:R"_s}, u"ABRIL SA"_s, {}, puntos, 3,
         u"IL SA"_s},
        {"Backspace en la caja vacía no cuenta", {u"n:<Backspace>"_s, u"n:M"_s}, u"MARIA LOPEZ"_s, {}, puntos, 1,
         u"ARIA LOPEZ"_s},
        {"Enter busca por nombre", {u"n:ABR"_s, u"n:<Return>"_s}, u"ABRIL SA"_s, u"ABR010101AB1"_s, u"CALLE ABRIL"_s,
         8, {}},
        {"vaciar el nombre vacía el RFC; los blancos quedan",
         {u"n:ABR"_s, u"n:<Return>"_s, u"n:<End>"_s, u"n:<Backspace>"_s, u"n:<Backspace>"_s, u"n:<Backspace>"_s,
          u"n:<Backspace>"_s, u"n:<Backspace>"_s, u"n:<Backspace>"_s, u"n:<Backspace>"_s, u"n:<Backspace>"_s,
          u"n:  "_s},
         u"  "_s, {}, {}, 2, {}},
        {"Enter en blancos no busca", {u"n:  "_s, u"n:<Return>"_s}, u"  "_s, {}, {}, 2, {}},
        {"vaciar el RFC vacía el nombre", {u"n:ABR"_s, u"n:<Return>"_s, u"r:<End>"_s, u"r:<Backspace>"_s,
          u"r:<Backspace>"_s, u"r:<Backspace>"_s, u"r:<Backspace>"_s, u"r:<Backspace>"_s, u"r:<Backspace>"_s,
          u"r:<Backspace>"_s, u"r:<Backspace>"_s, u"r:<Backspace>"_s, u"r:<Backspace>"_s, u"r:<Backspace>"_s,
          u"r:<Backspace>"_s},
         {}, {}, {}, 0, {}},
        {"apóstrofo elegido", {u"n:O"_s, u"n:<Return>"_s}, u"O'HARA"_s, u"OAH010101AB1"_s, u"CALLE O"_s, 6, {}},
        {"apóstrofo escrito entero", {u"n:O'HARA"_s, u"n:<Return>"_s}, u"O'HARA"_s, u"OAH010101AB1"_s, u"CALLE O"_s,
         6, {}},
        {"un RFC de dos clientes: el último leído", {u"r:GEM010101AB1"_s, u"r:<Return>"_s}, u"GEMELO DOS"_s,
         u"GEM010101AB1"_s, u"CALLE DOS"_s, 10, {}},
        {"el RFC deja fuera blanco y punto", {u"r:A B.E"_s}, {}, u"ABE010101AB1"_s, puntos, 0, {}},
        {"el nombre guarda blanco y punto", {u"n:GEMELO D.X"_s}, u"GEMELO D.X"_s, {}, puntos, 10, {}},
    };
    // Every case runs once per engine.
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Caso &c : casos)
            QTest::newRow(NombreFila(motor, c.nombre))
                << motor << c.pasos << c.nombreCaja << c.rfc << c.direccion << c.cursor << c.seleccion;
}

void tst_CajasReporte::teclas()
{
    QFETCH(QStringList, pasos);
    QFETCH(QString, nombre);
    QFETCH(QString, rfc);
    QFETCH(QString, direccion);
    QFETCH(int, cursor);
    QFETCH(QString, seleccion);
    // qobject_cast gives null if the shown window is not a FrmReporteVentas, and the QVERIFY stops
    // the row then.
    auto *f = qobject_cast<FrmReporteVentas *>(ModVentanas::Mostrar(u"FrmReporteVentas"_s));
    QVERIFY(f);
    for (const QString &paso : pasos)
        Paso(f->txtNombreCliente, f->txtRFC, paso);
    QCOMPARE(f->txtNombreCliente->currentText(), nombre);
    QCOMPARE(f->txtRFC->currentText(), rfc);
    QCOMPARE(f->LblDireccion->text(), direccion);
    QCOMPARE(f->txtNombreCliente->lineEdit()->cursorPosition(), cursor);
    QCOMPARE(f->txtNombreCliente->lineEdit()->selectedText(), seleccion);
    // No row expects any message box text.
    QCOMPARE(m_mensajes->textos(), QStringList());
}

// The collections window's boxes are the same pair: a choice by name
// writes the RFC and the street; the RFC list is in RFC order.
void tst_CajasReporte::cobranza()
{
    auto *f = qobject_cast<FrmReporteCobranza *>(ModVentanas::Mostrar(u"FrmReporteCobranza"_s));
    QVERIFY(f);
    // ABE010101AB1 first and PEJJ800101AB1 last is the alphabetical order of every RFC inserted
    // for this test.
    QCOMPARE(f->txtRFC->itemText(0), u"ABE010101AB1"_s);
    QCOMPARE(f->txtRFC->itemText(f->txtRFC->count() - 1), u"PEJJ800101AB1"_s);
    // "JU" completes to JUAN PEREZ and Return looks the customer up by name.
    Paso(f->txtNombreCliente, f->txtRFC, u"n:JU"_s);
    Paso(f->txtNombreCliente, f->txtRFC, u"n:<Return>"_s);
    QCOMPARE(f->txtNombreCliente->currentText(), DatosReportes::Juan);
    QCOMPARE(f->txtRFC->currentText(), u"PEJJ800101AB1"_s);
    QCOMPARE(f->LblDireccion->text(), u"CALLE 1"_s);
}

#include "tst_CajasReporte.moc"
