#include "BaseDePrueba.h"
#include "CapturasFactura.h"
#include "CarpetaDatosPrueba.h"
#include "DatosFacturacion.h"
#include "EstacionesEnProcesos.h"
#include "FabricaCfdi.h"
#include "Pruebas.h"

#include "sales/invoice/GuardadoDocumento.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "output/Reporte.h"
#include "pac/Mod_MultiPac.h"

#include <QTest>

#include <cstdio>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;
using namespace ModFacturacion;
using namespace CapturasFactura;

namespace {

// The workstations' captures. "numeradas": documents PRIMERA.. of the
// numbered run; "contado" and "credito": the same two articles with stock,
// in opposite line order, paid in cash or at 30 days.
const QString Numeradas = u"numeradas"_s;
const QString Contado = u"contado"_s;
const QString Credito = u"credito"_s;

// The capture numbers: each numbered document its own, each of the other
// two kinds one of its own.
constexpr qint32 FolioTempNumerada = 1000;
constexpr qint32 FolioTempContado = 950;
constexpr qint32 FolioTempCredito = 951;

// The last folio of series A in the invoice world.
constexpr int UltimoFolio = 126;

// A tax row of the capture at 16 %.
bool Iva(int control, const QString &articulo, qint64 base, qint32 folioTemp)
{
    return Impuesto(control, articulo, QString::number(base), (Decimal(base) * Decimal::Leer(u"0.16"_s)).Texto(),
                    folioTemp);
}

// Document n of the numbered run: n monitors and an installation, its mark
// "DOC n" in its remarks and in its lines' descriptions, so that every row
// a save writes names its document; paid in cash when n is odd, at 30 days
// when even.
DocumentoCapturado Numerada(int n)
{
    DocumentoCapturado d = Factura(n % 2 ? 0 : 30);
    const QString marca = u"DOC "_s + QString::number(n);
    d.lineas = {Linea(u"A1"_s, u"Monitor "_s + marca, QString::number(n), u"100"_s, QString::number(100 * n), 1),
                Linea(u"S1"_s, u"Instalación "_s + marca, u"1"_s, u"50"_s, u"50"_s, 2)};
    d.tdbSubtotal = 100 * n + 50;
    d.tdbImpuesto = 16 * n + 8;
    d.TDBTotalImpuestosTraslados = d.tdbImpuesto;
    d.tdbTotal = 116 * n + 58;
    d.txtObservaciones = marca;
    d.FolioTempFactura = FolioTempNumerada + n;
    return d;
}

// A monitor and a keyboard, both with stock in warehouse 1; the credit one
// lists them the other way round.
DocumentoCapturado DeDosArticulos(bool contado)
{
    DocumentoCapturado d = Factura(contado ? 0 : 30);
    const QStringList monitor = Linea(u"A1"_s, u"Monitor 24"_s, u"1"_s, u"100"_s, u"100"_s, 1);
    const QStringList teclado = Linea(u"B2"_s, u"Teclado"_s, u"1"_s, u"100"_s, u"100"_s, 2);
    d.lineas = contado ? QList<QStringList>{monitor, teclado} : QList<QStringList>{teclado, monitor};
    d.tdbSubtotal = 200;
    d.tdbImpuesto = 32;
    d.TDBTotalImpuestosTraslados = 32;
    d.tdbTotal = 232;
    d.FolioTempFactura = contado ? FolioTempContado : FolioTempCredito;
    return d;
}

// The captures a workstation saves, their taxes held in the capture as the
// window leaves them; each with the number it reports.
bool Capturar(const QString &capturas, int primera, int veces, QList<std::pair<int, DocumentoCapturado>> &documentos)
{
    for (int v = 0; v < veces; ++v) {
        const int n = primera + v;
        if (capturas == Numeradas) {
            if (!Iva(1, u"A1"_s, 100 * n, FolioTempNumerada + n) || !Iva(2, u"S1"_s, 50, FolioTempNumerada + n))
                return false;
            documentos.append({n, Numerada(n)});
        } else {
            documentos.append({n, DeDosArticulos(capturas == Contado)});
        }
    }
    if (capturas == Numeradas)
        return true;
    const qint32 folioTemp = capturas == Contado ? FolioTempContado : FolioTempCredito;
    return Iva(1, u"A1"_s, 100, folioTemp) && Iva(2, u"B2"_s, 100, folioTemp);
}

// A workstation of its own process: it prepares its captures, says "listo",
// waits for the word to start, then saves them one after the other in
// series A, stamping nothing and printing nothing. One line per save,
// "folio F n" or "fallo n reason", then the messages it was shown.
int Estacion()
{
    if (!ConectarEstacion())
        return 2;
    ModEstandar::UsuarioSesion = DatosFacturacion::Login;
    ModEstandar::NombreEquipo = qEnvironmentVariable("KANTELO_EQUIPO");
    Mod_MultiPac::TimbrarMultiPac = [](const QString &, const QString &, int) { return false; };
    Reporte::TraeConsultaImpresion = nullptr;
    Reporte::ImprimeFactura = nullptr;
    Reporte::ImprimeReciboPago = nullptr;
    MensajesGrabadora grabadora;
    QList<std::pair<int, DocumentoCapturado>> documentos;
    if (!Capturar(qEnvironmentVariable("KANTELO_CAPTURAS"), qEnvironmentVariableIntValue("KANTELO_PRIMERA"),
                  qEnvironmentVariableIntValue("KANTELO_VECES"), documentos))
        return 3;
    if (!EsperarSenal())
        return 4;

    int fallos = 0;
    for (const auto &[n, documento] : std::as_const(documentos)) {
        const ResultadoGuardado r = GuardarDocumento(documento, u"A"_s, false);
        if (r.guardado) {
            std::printf("folio %d %d\n", r.folio, n);
        } else {
            ++fallos;
            std::printf("fallo %d %s\n", n, (r.mensaje + r.error.descripcion()).toUtf8().constData());
        }
        std::fflush(stdout);
    }
    for (const QString &texto : grabadora.textos())
        std::printf("mensaje %s\n", texto.toUtf8().constData());
    return fallos == 0 && grabadora.textos().isEmpty() ? 0 : 1;
}

const int procesoEstacion = Pruebas::RegistrarProceso("tst_GuardadoConcurrente.Estacion", Estacion);

// What a workstation was asked to save.
struct Encargo {
    QString capturas;
    int primera = 1;
    int veces = 0;
};

using Salida = EstacionesEnProcesos::Salida;

// Folios first..last as texts.
QStringList DelAl(int primero, int ultimo)
{
    QStringList folios;
    for (int f = primero; f <= ultimo; ++f)
        folios << QString::number(f);
    return folios;
}

} // namespace

class tst_GuardadoConcurrente : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void foliosConsecutivos_data() { AgregarMotores(); }
    void foliosConsecutivos();
    void sinInterbloqueo_data() { AgregarMotores(); }
    void sinInterbloqueo();
    void limiteDeCredito_data() { AgregarMotores(); }
    void limiteDeCredito();

private:
    // Starts one process per errand, lets them all go at once when each has
    // said it is ready, and gathers what they said.
    QList<Salida> Correr(const QList<Encargo> &encargos);

    BaseDePrueba m_base;
    std::unique_ptr<CarpetaDatosPrueba> m_datos;
    std::unique_ptr<QTemporaryDir> m_salida;
};
KANTELO_PRUEBA(tst_GuardadoConcurrente)

void tst_GuardadoConcurrente::initTestCase()
{
    m_datos = std::make_unique<CarpetaDatosPrueba>();
    QVERIFY(m_datos->isValid() && m_datos->ConSelloSAT());
}

void tst_GuardadoConcurrente::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(PrepararCaso(m_base, motor, m_salida));
}

void tst_GuardadoConcurrente::cleanup()
{
    FabricaCfdi::TerminarCaso();
    m_base.Limpiar();
}

QList<Salida> tst_GuardadoConcurrente::Correr(const QList<Encargo> &encargos)
{
    QList<QHash<QString, QString>> entornos;
    for (const Encargo &e : encargos)
        entornos.append({{u"KANTELO_CAPTURAS"_s, e.capturas},
                         {u"KANTELO_PRIMERA"_s, QString::number(e.primera)},
                         {u"KANTELO_VECES"_s, QString::number(e.veces)}});
    EstacionesEnProcesos estaciones(m_base, u"tst_GuardadoConcurrente.Estacion"_s, entornos);
    // The barrier: nobody starts before everybody is ready.
    if (!estaciones.Listas())
        qWarning("una estación no dijo que estaba lista");
    estaciones.Soltar();
    return estaciones.Terminar();
}

// Two workstations generate 25 invoices each in series A at once: every
// save succeeds, the folios are exactly the 50 after the last one, each
// folio's lines and taxes are its own document's, and the cash tickets and
// stock movements taken under the same save are numbered once each.
void tst_GuardadoConcurrente::foliosConsecutivos()
{
    const QList<Salida> salidas = Correr({{Numeradas, 1, 25}, {Numeradas, 26, 25}});
    QStringList dichos; // "F DOC n", from what each workstation reported
    for (const Salida &s : salidas) {
        QVERIFY2(s.codigo == 0, qPrintable(s.lineas.join(u'\n') + u'\n' + s.errores));
        QCOMPARE(s.lineas.size(), 25);
        for (const QString &linea : s.lineas) {
            const QStringList partes = linea.split(u' ');
            QCOMPARE(partes.value(0), u"folio"_s);
            dichos << partes.value(1) + u" DOC "_s + partes.value(2);
        }
    }
    std::sort(dichos.begin(), dichos.end(),
              [](const QString &a, const QString &b) { return a.section(u' ', 0, 0).toInt() < b.section(u' ', 0, 0).toInt(); });

    // How far the two runs interleaved: a note, not a check, since the
    // engines promise no fairness between waiting workstations.
    int cambios = 0;
    for (qsizetype i = 1; i < dichos.size(); ++i)
        cambios += (dichos.at(i).section(u' ', 2).toInt() <= 25) != (dichos.at(i - 1).section(u' ', 2).toInt() <= 25);
    qInfo("%d cambios de estación entre folios consecutivos", cambios);

    const QVariantList nuevas{UltimoFolio};
    QCOMPARE(Textos(u"SELECT FOLIO FROM FACTURAS WHERE SERIE = 'A' AND FOLIO > ? ORDER BY FOLIO"_s, nuevas),
             DelAl(UltimoFolio + 1, UltimoFolio + 50));
    // Each header is the document its workstation reported under its folio.
    QCOMPARE(Textos(u"SELECT CAST(FOLIO AS VARCHAR(10)) || ' ' || OBSERVACIONES FROM FACTURAS "
                    u"WHERE SERIE = 'A' AND FOLIO > ? ORDER BY FOLIO"_s,
                    nuevas),
             dichos);
    // Two lines a folio, both of the header's document; two taxes a folio,
    // the monitors' on that document's amount (100 n, no other document's).
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DETFAC WHERE SERIE = 'A' AND FOLIO > ?"_s, nuevas), 100);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DETFAC d JOIN FACTURAS f ON f.SERIE = d.SERIE AND f.FOLIO = d.FOLIO "
                         u"WHERE f.SERIE = 'A' AND f.FOLIO > ? AND d.DESCRIPCION LIKE '% ' || f.OBSERVACIONES"_s,
                         nuevas),
             100);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM IMPUESTOS WHERE SERIE = 'A' AND FOLIO > ?"_s, nuevas), 100);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM IMPUESTOS i JOIN DETFAC d ON d.SERIE = i.SERIE AND d.FOLIO = i.FOLIO "
                         u"AND d.CONTROL = i.CONTROL AND d.ARTICULO = i.ARTICULO AND d.IMPORTE = i.BASE "
                         u"WHERE i.SERIE = 'A' AND i.FOLIO > ?"_s,
                         nuevas),
             100);
    // Each sealed string is its own document's.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DATOSELECTRONICA e JOIN FACTURAS f ON f.SERIE = e.SERIE "
                         u"AND f.FOLIO = e.FOLIO WHERE f.SERIE = 'A' AND f.FOLIO > ? AND e.SELLO <> '' "
                         u"AND e.CADENAORIG LIKE '%|MONITOR ' || f.OBSERVACIONES || '|%'"_s,
                         nuevas),
             50);
    // The 25 cash ones, one ticket each, numbered 1..25.
    QCOMPARE(Textos(u"SELECT t.FOLIO FROM TICKET t JOIN FACTURAS f ON f.SERIE = t.SERIEREFERENCIA "
                    u"AND f.FOLIO = t.FOLIOREFERENCIA AND f.FOLIOANTERIOR = t.FOLIO ORDER BY t.FOLIO"_s),
             DelAl(1, 25));
    QCOMPARE(ValorEntero(u"SELECT COUNT(DISTINCT MOVIMIENTO) FROM MOVTOS WHERE CONCEPTO = 'FAC-'"_s), 50);
    // Every sale lowered the stock once: 5 less 1 + 2 + ... + 50.
    QCOMPARE(Textos(u"SELECT EXISTENCIA FROM EXISTENCIAS WHERE ARTICULO = 'A1' AND ALMACEN = '1'"_s).value(0).toDouble(),
             5.0 - 1275.0);
}

// A cash and a credit invoice of the same two articles with stock, their
// lines in opposite order, 20 of each at once: no save is given up (a
// deadlock would end one), and each lowered the stock once.
void tst_GuardadoConcurrente::sinInterbloqueo()
{
    const QList<Salida> salidas = Correr({{Contado, 1, 20}, {Credito, 1, 20}});
    for (const Salida &s : salidas) {
        QVERIFY2(s.codigo == 0, qPrintable(s.lineas.join(u'\n') + u'\n' + s.errores));
        QCOMPARE(s.lineas.size(), 20);
    }
    const QVariantList nuevas{UltimoFolio};
    QCOMPARE(Textos(u"SELECT FOLIO FROM FACTURAS WHERE SERIE = 'A' AND FOLIO > ? ORDER BY FOLIO"_s, nuevas),
             DelAl(UltimoFolio + 1, UltimoFolio + 40));
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM FACTURAS WHERE SERIE = 'A' AND FOLIO > ? AND PLAZO = 30"_s, nuevas),
             20);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM TICKET"_s), 20);
    QCOMPARE(ValorEntero(u"SELECT COUNT(DISTINCT MOVIMIENTO) FROM MOVTOS WHERE CONCEPTO = 'FAC-'"_s), 40);
    QCOMPARE(Textos(u"SELECT ARTICULO || ' ' || CAST(CAST(EXISTENCIA AS INTEGER) AS VARCHAR(10)) FROM EXISTENCIAS "
                    u"WHERE ALMACEN = '1' AND ARTICULO IN ('A1', 'B2') ORDER BY ARTICULO"_s),
             (QStringList{u"A1 -35"_s, u"B2 -39"_s}));
}

// Two workstations each save a credit invoice for ABARROTES EL SOL at once,
// documents 2 (290) and 4 (522): each fits the limit of 600, the two do not.
// Whichever comes second is refused with the limit's message and leaves
// nothing; the customer owes what the first left.
void tst_GuardadoConcurrente::limiteDeCredito()
{
    QVERIFY(
        Ejecutar(u"UPDATE CLIENTES SET LIMITEDECREDITO = 600 WHERE CONTRIBUYENTE = 'ABARROTES EL SOL'"_s));
    const QList<Salida> salidas = Correr({{Numeradas, 2, 1}, {Numeradas, 4, 1}});
    QStringList dichos;
    QList<int> codigos;
    for (const Salida &s : salidas) {
        QVERIFY2(s.lineas.size() == 1,
                 qPrintable(s.lineas.join(u'\n') + u'\n' + s.errores));
        dichos += s.lineas;
        codigos << s.codigo;
    }
    std::sort(dichos.begin(), dichos.end());
    std::sort(codigos.begin(), codigos.end());
    QCOMPARE(codigos, (QList<int>{0, 1}));
    QCOMPARE(dichos.at(0).section(u' ', 0, 0), u"fallo"_s);
    QCOMPARE(dichos.at(0).section(u' ', 2),
             u"El Limite de Credito del Clientes es $600 y cuenta con un saldo de $812"_s);
    QCOMPARE(dichos.at(1).section(u' ', 0, 1), u"folio 127"_s);
    const int guardado = dichos.at(1).section(u' ', 2).toInt();
    QCOMPARE(dichos.at(0).section(u' ', 1, 1).toInt(), guardado == 2 ? 4 : 2);

    const QVariantList nuevas{UltimoFolio};
    QCOMPARE(Textos(u"SELECT OBSERVACIONES FROM FACTURAS WHERE SERIE = 'A' AND FOLIO > ?"_s, nuevas),
             QStringList{u"DOC "_s + QString::number(guardado)});
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DETFAC WHERE SERIE = 'A' AND FOLIO > ?"_s, nuevas), 2);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM MOVTOS WHERE CONCEPTO = 'FAC-'"_s), 1);
}

#include "tst_GuardadoConcurrente.moc"
