#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "DatosNavegadores.h"
#include "Pruebas.h"
#include "VentanaErrores.h"
#include "VentanasPrueba.h"

#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "core/shell/ModVentanas.h"
#include "doclines/GridDocumento.h"
#include "output/Reporte.h"
#include "sales/browsers/FrmGridNotasDeCredito.h"
#include "sales/browsers/RegistroConsultaDocumentos.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;
using namespace DatosNavegadores;

namespace {

const QString Navegador = u"FrmGridNotasDeCredito"_s;
const QString NotaNueva = u"frmNotasDeCredito"_s;

} // namespace

// The credit-note browser where it differs from the invoice browser: its
// wording and series, no status query at all, the notes' permission for new
// notes and cancellations, every search coloured, and the kind following
// the table an invoice, debit- or discount-note series names.
class tst_FrmGridNotasDeCredito : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void apertura_data() { AgregarMotores(); }
    void apertura();
    void sinRenglonesColoreado_data() { AgregarMotores(); }
    void sinRenglonesColoreado();
    void tipoDeLaTabla_data();
    void tipoDeLaTabla();
    void permiso_data();
    void permiso();

private:
    FrmGridNotasDeCredito *Abrir();

    CarpetaDatosPrueba m_datos;
    Escenario m_e;
};
KANTELO_PRUEBA(tst_FrmGridNotasDeCredito)

void tst_FrmGridNotasDeCredito::initTestCase()
{
    QVERIFY(m_datos.isValid() && m_datos.ConSelloSAT());
}

void tst_FrmGridNotasDeCredito::init()
{
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(m_e.Iniciar(motor));
    QVERIFY(Ejecutar(u"UPDATE USUARIOS SET PNOTACREDITO = 1"_s));
}

void tst_FrmGridNotasDeCredito::cleanup()
{
    const QString errores = m_e.Terminar({Navegador, NotaNueva});
    QVERIFY2(errores.isEmpty(), qPrintable(errores));
}

FrmGridNotasDeCredito *tst_FrmGridNotasDeCredito::Abrir()
{
    return qobject_cast<FrmGridNotasDeCredito *>(ModVentanas::Mostrar(Navegador));
}

// The notes' wording and series; no status query although a note and an
// invoice are in process, and neither of the invoice browser's buttons.
void tst_FrmGridNotasDeCredito::apertura()
{
    Reporte::Detallado = 1;
    FrmGridNotasDeCredito *f = Abrir();
    QVERIFY(f);
    QCOMPARE(m_e.llamadas, QStringList());
    QCOMPARE(f->windowTitle(), u" "_s);
    QCOMPARE(f->Label3->text(), u"Módulo de Notas de Crédito"_s);
    QCOMPARE(f->LblBusquedaPor->text(), u"Busqueda de Notas de Credito por:"_s);
    QCOMPARE(f->TxtSerie->currentText(), u"NC"_s);
    const QString carga = DiferenciasDeCarga(f);
    QVERIFY2(carga.isEmpty(), qPrintable(carga));
    QVERIFY(!f->CmdPeticiones && !f->cmdEstatusSAT);
    QVERIFY(!f->findChild<QPushButton *>(u"cmdEstatusSAT"_s));
    QVERIFY(f->chkReporteDetallado);
    QCOMPARE(f->Tabla(), u"NOTASCRED"_s);
    QTest::mouseClick(f->cmdbuscar, Qt::LeftButton);
    QCOMPARE(Lista(f->MSFGDocumentos), QStringList{u"NC1 En Proceso De Cancelación"_s});
}

// A search that finds nothing still colours its one empty row.
void tst_FrmGridNotasDeCredito::sinRenglonesColoreado()
{
    FrmGridNotasDeCredito *f = Abrir();
    QVERIFY(f);
    f->TDBFOLIO->setValor(Decimal(99));
    QTest::mouseClick(f->cmdbuscar, Qt::LeftButton);
    QCOMPARE(Renglones(f->MSFGDocumentos), 1);
    QVERIFY(f->MSFGDocumentos->item(0, 0));
    QCOMPARE(f->MSFGDocumentos->item(0, 0)->background().color(), ColorRenglonNon);
    QCOMPARE(m_e.mensajes->textos(), QStringList());
}

void tst_FrmGridNotasDeCredito::tipoDeLaTabla_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("serie");
    QTest::addColumn<QString>("folio");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("clase"); // empty: the cancellation knows the kind
    QTest::addColumn<QString>("estado");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "factura"))
            << m << u"A"_s << u"128"_s << u"FACTURA"_s << QString() << u"Cancelada"_s;
        QTest::newRow(NombreFila(m, "nota de cargo"))
            << m << u"ND"_s << u"1"_s << u"NOTACARGO"_s << u"Nota de Cargo"_s << u"Timbrada"_s;
        QTest::newRow(NombreFila(m, "nota de descuento"))
            << m << u"DS"_s << u"2"_s << u"NOTADESCUENTO"_s << u"Nota de Descuento"_s << u"Sin Timbrar"_s;
    }
}

// An invoice, debit- or discount-note series lists those documents, and the
// commands then hand them on as such: a note's cancellation of an invoice
// found no header. A debit or discount note is not cancelled here; the
// clerk is told so and the note stays as it was.
void tst_FrmGridNotasDeCredito::tipoDeLaTabla()
{
    QFETCH(QString, serie);
    QFETCH(QString, folio);
    QFETCH(QString, tipo);
    QFETCH(QString, clase);
    QFETCH(QString, estado);
    QVERIFY(NotasAnteriores(*m_e.salida));
    FrmGridNotasDeCredito *f = Abrir();
    QVERIFY(f);
    BuscarSerie(f, serie);
    QVERIFY(Elegir(f, serie + folio));
    for (QPushButton *b : {f->CmdVisualizar, f->CmdXML, f->CmdCancelar})
        QTest::mouseClick(b, Qt::LeftButton);
    const QString documento = u" "_s + serie + u" "_s + folio + u" "_s + tipo;
    QStringList llamadas{u"ver"_s + documento, u"xml"_s + documento};
    QStringList avisos;
    if (clase.isEmpty())
        llamadas << u"cancelar"_s + documento;
    else
        avisos << u"El Documento con Serie "_s + serie + u" y Folio "_s + folio + u" es una "_s + clase +
                      u" y no puede ser Cancelado desde este módulo."_s;
    QCOMPARE(m_e.llamadas, llamadas);
    QCOMPARE(m_e.mensajes->textos(), avisos);
    QVERIFY(Lista(f->MSFGDocumentos).contains(serie + folio + u" "_s + estado));
}

void tst_FrmGridNotasDeCredito::permiso_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QVariant>("permiso");
    QTest::addColumn<bool>("permitido");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "1")) << m << QVariant(1) << true;
        QTest::newRow(NombreFila(m, "0")) << m << QVariant(0) << false;
        QTest::newRow(NombreFila(m, "nulo")) << m << QVariant() << false;
    }
}

// "Nuevo" and "Cancelar" read the notes' permission at the click, whatever
// the invoicing one says; a new note opens the note window as it is.
void tst_FrmGridNotasDeCredito::permiso()
{
    QFETCH(QVariant, permiso);
    QFETCH(bool, permitido);
    int nuevas = 0;
    RegistrarSuplente(NotaNueva, [&nuevas] { ++nuevas; });
    FrmGridNotasDeCredito *f = Abrir();
    QVERIFY(f);
    QTest::mouseClick(f->cmdbuscar, Qt::LeftButton);
    QVERIFY(Elegir(f, u"NC1"_s));
    QVERIFY(Ejecutar(u"UPDATE USUARIOS SET PNOTACREDITO = ?, PFACTURA = 1"_s, {permiso}));
    QTest::mouseClick(f->CmdNuevo, Qt::LeftButton);
    QTest::mouseClick(f->CmdCancelar, Qt::LeftButton);
    if (permitido) {
        QCOMPARE(nuevas, 1);
        QCOMPARE(m_e.llamadas, QStringList{u"cancelar NC 1 NOTA"_s});
        QCOMPARE(Lista(f->MSFGDocumentos), QStringList{u"NC1 Cancelada"_s});
        QCOMPARE(m_e.mensajes->textos(), QStringList());
    } else {
        QCOMPARE(nuevas, 0);
        QCOMPARE(m_e.llamadas, QStringList());
        QCOMPARE(m_e.mensajes->textos(), (QStringList{u"No tiene permiso para esta opción"_s,
                                                      u"No tiene permiso para esta opción"_s}));
        QCOMPARE(m_e.mensajes->mensajes().at(0).titulo, u"Generar Nuevo Documentos"_s);
        QCOMPARE(m_e.mensajes->mensajes().at(1).titulo, u"Cancelación de Documentos"_s);
    }
}

#include "tst_FrmGridNotasDeCredito.moc"
