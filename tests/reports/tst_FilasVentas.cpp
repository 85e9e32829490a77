#include "BaseDePrueba.h"
#include "DatosReportes.h"
#include "Pruebas.h"

#include "core/db/Importes.h"
#include "reports/ModReportes.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;
using namespace ModReportes;

namespace {

// "serie-folio tipo" of each row, in the order read.
QStringList Documentos(const FilasInforme &f)
{
    QStringList d;
    for (int i = 0; i < f.filas.size(); ++i)
        d << f.Valor(i, u"Serie"_s).toString() + u"-"_s + f.Valor(i, u"Folio"_s).toString() + u" "_s +
                 f.Valor(i, u"Tipo"_s).toString();
    return d;
}

int Fila(const FilasInforme &f, const QString &serie, int folio)
{
    for (int i = 0; i < f.filas.size(); ++i)
        if (f.Valor(i, u"Serie"_s).toString() == serie && f.Valor(i, u"Folio"_s).toInt() == folio)
            return i;
    return -1;
}

Decimal Importe(const FilasInforme &f, int fila, const QString &columna)
{
    return f.Valor(fila, columna).value<Decimal>();
}

} // namespace

// The sales rows over the world of DatosReportes: which documents each
// filter lists, and what each kind of document adds up to, exactly and the
// same on both engines.
class tst_FilasVentas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void filtros_data();
    void filtros();
    void importes_data() { AgregarMotores(); }
    void importes();
    void serieDeLineasEnMinusculas_data() { AgregarMotores(); }
    void serieDeLineasEnMinusculas();

private:
    FilasInforme Leer(const CriteriosVentas &c);
    BaseDePrueba m_base;
};
KANTELO_PRUEBA(tst_FilasVentas)

void tst_FilasVentas::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(DatosReportes::Preparar(m_base, motor));
}

void tst_FilasVentas::cleanup()
{
    m_base.Limpiar();
}

FilasInforme tst_FilasVentas::Leer(const CriteriosVentas &c)
{
    FilasInforme f;
    ErrorBD error;
    [&] { QVERIFY2(FilasVentas(c, f, error), qPrintable(error.descripcion())); }();
    return f;
}

void tst_FilasVentas::filtros_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("cliente");
    QTest::addColumn<QString>("dias"); // "dd/MM/yyyy-dd/MM/yyyy", "" none
    QTest::addColumn<bool>("tickets");
    QTest::addColumn<QStringList>("documentos");
    using namespace DatosReportes;
    struct Caso {
        const char *nombre;
        QString cliente;
        QString dias;
        bool tickets;
        QStringList documentos;
    };
    const QList<Caso> casos = {
        {"sin filtro", {}, {}, false, {u"F-1 Factura"_s, u"F-2 Factura"_s, u"F-3 Factura"_s, u"F-4 Factura"_s,
                                       u"NC-1 Notas"_s}},
        {"sin filtro con tickets", {}, {}, true,
         {u"A-1 Ticket"_s, u"A-2 Ticket"_s, u"F-1 Factura"_s, u"F-2 Factura"_s, u"F-3 Factura"_s, u"F-4 Factura"_s,
          u"NC-1 Notas"_s}},
        {"un día entero, no el siguiente", {}, u"05/02/2026-05/02/2026"_s, true,
         {u"A-1 Ticket"_s, u"F-1 Factura"_s, u"F-2 Factura"_s, u"NC-1 Notas"_s}},
        {"rango al revés", {}, u"06/02/2026-05/02/2026"_s, true, {}},
        {"cliente", Juan, {}, false, {u"F-1 Factura"_s, u"F-3 Factura"_s, u"NC-1 Notas"_s}},
        {"cliente con tickets", Juan, {}, true,
         {u"A-1 Ticket"_s, u"F-1 Factura"_s, u"F-3 Factura"_s, u"NC-1 Notas"_s}},
        {"cliente y días", Maria, u"05/02/2026-06/02/2026"_s, true, {u"A-2 Ticket"_s, u"F-2 Factura"_s}},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Caso &c : casos)
            QTest::newRow(NombreFila(motor, c.nombre)) << motor << c.cliente << c.dias << c.tickets << c.documentos;
}

void tst_FilasVentas::filtros()
{
    QFETCH(QString, cliente);
    QFETCH(QString, dias);
    QFETCH(bool, tickets);
    QFETCH(QStringList, documentos);
    CriteriosVentas c;
    if (!cliente.isEmpty())
        c.cliente = DatosReportes::Cliente(cliente);
    c.tickets = tickets;
    c.porFecha = !dias.isEmpty();
    if (c.porFecha) {
        c.desde = QDate::fromString(dias.section(u'-', 0, 0), u"dd/MM/yyyy"_s);
        c.hasta = QDate::fromString(dias.section(u'-', 1, 1), u"dd/MM/yyyy"_s);
    }
    const FilasInforme f = Leer(c);
    QCOMPARE(f.columnas, ColumnasVentas);
    QCOMPARE(Documentos(f), documentos);
}

void tst_FilasVentas::importes()
{
    const FilasInforme f = Leer({.tickets = true});
    const auto fila = [&](const QString &serie, int folio) {
        const int i = Fila(f, serie, folio);
        if (i < 0)
            qWarning() << "sin fila" << serie << folio;
        return i;
    };
    const auto importes = [&](int i) {
        QStringList t;
        for (const char *c : {"SUBTOTAL", "DESCUENTO", "IVA", "IVARET", "TOTAL", "COSTO"})
            t << Importe(f, i, QString::fromLatin1(c)).Normalizado().Texto();
        return t;
    };

    // The ticket is one row: its lines' amounts (quantity × price), their
    // discounts, its taxes once, its stored total, Σ cost × quantity.
    const int a1 = fila(u"A"_s, 1);
    QVERIFY(a1 >= 0);
    const Decimal total = ModEstandar::LeerImporte(Valor(u"SELECT IMPORTE FROM TICKET WHERE FOLIO = 1"_s), 4);
    QCOMPARE(importes(a1), (QStringList{u"35"_s, u"1"_s, u"5.6"_s, u"0"_s, total.Normalizado().Texto(), u"35"_s}));
    QCOMPARE(f.Valor(a1, u"Status"_s).toString(), Generada);
    QCOMPARE(f.Valor(a1, u"Uuid"_s).toString(), QString());
    QCOMPARE(f.Valor(a1, u"Nombre"_s).toString(), DatosReportes::Juan);
    QCOMPARE(f.Valor(a1, u"Fecha"_s).toDateTime(),
             QDateTime(QDate(2026, 2, 5), QTime(10, 0), QTimeZone::utc()));

    // A cancelled ticket keeps its amounts; a NULL cost is 0.
    const int a2 = fila(u"A"_s, 2);
    QCOMPARE(f.Valor(a2, u"Status"_s).toString(), Cancelado);
    QCOMPARE(importes(a2).at(0), u"100"_s);
    QCOMPARE(importes(a2).at(5), u"0"_s);

    // An invoice: its stored amounts, Σ cost × quantity, its UUID.
    const int f1 = fila(u"F"_s, 1);
    QCOMPARE(importes(f1), (QStringList{u"100"_s, u"0"_s, u"16"_s, u"0"_s, u"116"_s, u"30"_s}));
    QCOMPARE(f.Valor(f1, u"Uuid"_s).toString(), u"UUID-F1"_s);
    // No electronic data: an empty UUID; no lines: cost 0.
    const int f2 = fila(u"F"_s, 2);
    QCOMPARE(f.Valor(f2, u"Uuid"_s).toString(), QString());
    QCOMPARE(importes(f2).at(5), u"0"_s);
    QCOMPARE(f.Valor(f2, u"Fecha"_s).toDateTime().date(), QDate(2026, 2, 5));
    // A cancelled invoice prints zeros.
    const int f3 = fila(u"F"_s, 3);
    QCOMPARE(f.Valor(f3, u"Status"_s).toString(), Cancelado);
    QCOMPARE(importes(f3), (QStringList{u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s}));
    // Three lines of 3 × 0.10 at cost 0.10: exactly 0.90, where a sum over
    // SQLite's REAL keeps a binary tail.
    QCOMPARE(Importe(f, fila(u"F"_s, 4), u"COSTO"_s), Decimal::Leer(u"0.9"_s));
    // A credit note adds as it is stored.
    QCOMPARE(importes(fila(u"NC"_s, 1)), (QStringList{u"50"_s, u"0"_s, u"8"_s, u"0"_s, u"58"_s, u"10"_s}));
}

// Lines stored with the series in lower case still meet their invoice, as
// the join compares it, and their cost counts.
void tst_FilasVentas::serieDeLineasEnMinusculas()
{
    FabricaCfdi::Linea linea;
    linea.costo = u"7"_s;
    linea.cantidad = u"2"_s;
    linea.impuestos = {};
    QVERIFY(DatosReportes::Documento(u"FACTURAS"_s, u"K"_s, 1, DatosReportes::Cliente(DatosReportes::Juan),
                                     DatosReportes::Juan, u"2026-02-05 09:00:00"_s, u"116"_s, {linea}));
    QVERIFY(Ejecutar(u"UPDATE DETFAC SET SERIE = 'k' WHERE SERIE = 'K'"_s));
    const FilasInforme f = Leer({});
    QCOMPARE(Importe(f, Fila(f, u"K"_s, 1), u"COSTO"_s), Decimal(14));
}

#include "tst_FilasVentas.moc"
