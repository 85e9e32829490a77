#include "AnfitrionPrueba.h"
#include "BaseDePrueba.h"
#include "DatosImpuestos.h"
#include "FabricaArticulos.h"
#include "OtraEstacion.h"
#include "Pruebas.h"

#include "doclines/ContadoresDocumento.h"
#include "doclines/ImpuestosTemporales.h"

#include "core/db/Conexion.h"
#include "core/db/Dialecto.h"
#include "core/db/Transaccion.h"

#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

namespace {

// What the four windows of one program keep: another workstation's program
// has its own, all 0 when it starts.
class Ventanas {
public:
    static Ventanas Leer()
    {
        Ventanas v;
        for (int origen = Origen::Factura; origen <= Origen::Mostrador; ++origen)
            for (qint32 *contador : De(origen))
                v.m_valores << (contador ? *contador : 0);
        return v;
    }
    void Poner() const
    {
        qsizetype i = 0;
        for (int origen = Origen::Factura; origen <= Origen::Mostrador; ++origen)
            for (qint32 *contador : De(origen)) {
                if (contador)
                    *contador = m_valores.value(i); // a program just started: 0
                ++i;
            }
    }

private:
    static QList<qint32 *> De(int origen)
    {
        const ContadoresOrigen c = ContadoresDe(origen);
        return {c.partidas, c.control, c.folioTemp, c.renglonesImpuestos};
    }
    QList<qint32> m_valores;
};

ImpuestoPrueba Traslado(qint32 control, const QString &base, const QString &importe)
{
    ImpuestoPrueba i;
    i.control = control;
    i.articulo = u"A1"_s;
    i.base = base;
    i.importe = importe;
    return i;
}

Decimal Traslados(qint32 folio)
{
    const std::optional<ImpuestosSumados> suma = SumarImpuestosTemporales(folio);
    return suma ? suma->traslados : Decimal(-1);
}

} // namespace

class tst_FoliosTemporales : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void mismoUsuarioEnDosEstaciones_data() { AgregarMotores(); }
    void mismoUsuarioEnDosEstaciones();
    void otraEstacionTomandoElContador_data() { AgregarMotores(); }
    void otraEstacionTomandoElContador();
    void fueraDelGuardado_data() { AgregarMotores(); }
    void fueraDelGuardado();

private:
    // This workstation's program and connection become another one's.
    bool CambiarDeEstacion(const Ventanas &ventanas);

    BaseDePrueba m_base;
};

void tst_FoliosTemporales::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    QVERIFY(PrepararImpuestos());
}

void tst_FoliosTemporales::cleanup()
{
    ReiniciarContadores();
    ModEstandar::UsuarioSesion.clear();
    m_base.Limpiar();
}

bool tst_FoliosTemporales::CambiarDeEstacion(const Ventanas &ventanas)
{
    ModEstandar::TerminarAplicacion();
    ventanas.Poner();
    return m_base.Abrir();
}

// One login on two workstations: a window that added a line and removed it
// holds its capture number with no row, and the other workstation's
// capture must still get a number of its own, or each would sum and save
// the other's taxes.
void tst_FoliosTemporales::mismoUsuarioEnDosEstaciones()
{
    const qint32 a1 = crearArticulo(u"A1"_s);
    QVERIFY(crearImpuestoArticulo(a1, 1, u"Traslado"_s, u"002"_s, u"0.160000"_s));
    ErrorBD error;

    AnfitrionPrueba factura(Origen::Factura);
    QVERIFY2(AgregarImpuestosArticulo(factura.gridImpuestos(), a1, Decimal(100), 1, Origen::Factura, &error),
             qPrintable(error.descripcion()));
    const qint32 primera = ModEstandar::FolioTempFactura;
    QVERIFY(primera > 0);
    QVERIFY(BorrarImpuestosLinea(primera, 1));
    QCOMPARE(FilasTemporales(primera), QStringList());
    const Ventanas primeraEstacion = Ventanas::Leer();

    QVERIFY(CambiarDeEstacion(Ventanas()));
    QCOMPARE(ModEstandar::FolioTempFactura, 0);
    qint32 segunda = 0;
    {
        AnfitrionPrueba suya(Origen::Factura);
        QVERIFY2(AgregarImpuestosArticulo(suya.gridImpuestos(), a1, Decimal(1000), 1, Origen::Factura, &error),
                 qPrintable(error.descripcion()));
        segunda = ModEstandar::FolioTempFactura;
    }
    QVERIFY(segunda > 0);

    QVERIFY(CambiarDeEstacion(primeraEstacion));
    QVERIFY2(AgregarImpuestosArticulo(factura.gridImpuestos(), a1, Decimal(100), 2, Origen::Factura, &error),
             qPrintable(error.descripcion()));
    QCOMPARE(ModEstandar::FolioTempFactura, primera);
    QVERIFY2(segunda != primera, qPrintable(QString::number(segunda)));

    QCOMPARE(FilasTemporales(primera), QStringList{Fila(Traslado(2, u"100"_s, u"16"_s))});
    QCOMPARE(FilasTemporales(segunda), QStringList{Fila(Traslado(1, u"1000"_s, u"160"_s))});
    QCOMPARE(Traslados(primera), Decimal(16));
    QCOMPARE(Traslados(segunda), Decimal(160));
}

// While another workstation holds the counter, this one waits for it and
// then takes the number after the one the other took.
void tst_FoliosTemporales::otraEstacionTomandoElContador()
{
    ErrorBD error;
    QCOMPARE(NuevoFolioTemporal(Origen::Factura, &error), 1);
    OtraEstacion otra(m_base, [](QSqlDatabase &db) {
        QSqlQuery q(db);
        return q.exec(u"SELECT ULTIMO FROM CONTADORES WHERE CONTADOR = 'FOLIO_TEMP'"_s +
                      Dialecto::De(db).ClausulaBloqueo()) &&
               q.next() && q.value(0).toInt() == 1 &&
               q.exec(u"UPDATE CONTADORES SET ULTIMO = 41 WHERE CONTADOR = 'FOLIO_TEMP'"_s);
    });
    QVERIFY2(otra.EsperarTrabajo(), qPrintable(otra.Falla()));
    otra.Pedir();
    const qint32 folio = NuevoFolioTemporal(Origen::Cotizacion, &error);
    QVERIFY2(otra.Terminar(), qPrintable(otra.Falla()));
    QVERIFY2(!error.hay(), qPrintable(error.descripcion()));
    if (m_base.motor == u"pg"_s)
        QVERIFY2(otra.SeVioEsperar(), "el folio se tomó sin esperar a la otra estación");
    QCOMPARE(folio, 42);
    QCOMPARE(NuevoFolioTemporal(Origen::Mostrador, &error), 43);
}

// A number taken inside a save would be given again if the save were
// undone: it is refused there, without a statement, and the editor takes
// its number before its own save.
void tst_FoliosTemporales::fueraDelGuardado()
{
    ErrorBD error;
    {
        Transaccion guardado;
        QVERIFY(guardado.Valida());
        QCOMPARE(NuevoFolioTemporal(Origen::Factura, &error), 0);
        QCOMPARE(error.descripcion(), u"El número de FOLIO_TEMP se toma sólo fuera de una operación que guarda"_s);
        QVERIFY(guardado.Confirmar());
    }
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM CONTADORES"_s), 0);

    // The login's rows written before the counter existed keep their
    // numbers; another login's do not count.
    QVERIFY(crearImpuestoTemporal(7, Login, Traslado(1, u"1"_s, u"0.16"_s)));
    QVERIFY(crearImpuestoTemporal(30, OtroLogin, Traslado(1, u"1"_s, u"0.16"_s)));
    error = {};
    QCOMPARE(NuevoFolioTemporal(Origen::Factura, &error), 8);
    QCOMPARE(NuevoFolioTemporal(Origen::Factura, &error), 9);
    // A number given and never used is not given again.
    QVERIFY(Ejecutar(u"DELETE FROM TEMP_IMPUESTOS"_s));
    QCOMPARE(NuevoFolioTemporal(Origen::Factura, &error), 10);
    QVERIFY2(!error.hay(), qPrintable(error.descripcion()));
}

KANTELO_PRUEBA(tst_FoliosTemporales)
#include "tst_FoliosTemporales.moc"
