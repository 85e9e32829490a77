#include "BaseDePrueba.h"
#include "DatosCotizaciones.h"
#include "ImpresoraCotizacion.h"
#include "Pruebas.h"

#include "sales/quotes/GeneracionCotizacion.h"

#include <QTest>

using namespace Qt::StringLiterals;

// What a quote does to the stock: it makes the missing zero rows of its
// articles in its warehouse, so that the invoice made from it finds them,
// and moves nothing.
class tst_ExistenciasCotizacion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_base.Limpiar(); }

    void soloRenglonesEnCero_data() { AgregarMotores(); }
    void soloRenglonesEnCero();

private:
    BaseDePrueba m_base;
};
KANTELO_PRUEBA(tst_ExistenciasCotizacion)

void tst_ExistenciasCotizacion::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(DatosCotizaciones::Preparar(m_base, motor));
    QVERIFY(DatosCotizaciones::ImpuestosDeCotizacion());
}

// The quote of C3 and A1, A1 with 5 in stock: C3 gets its zero row, A1
// keeps its 5, and no movement is written.
void tst_ExistenciasCotizacion::soloRenglonesEnCero()
{
    QVERIFY(Ejecutar(u"INSERT INTO EXISTENCIAS (ALMACEN, ARTICULO, INICIAL, EXISTENCIA, APARTADO) "
                     u"VALUES ('1', 'A1', 0, 5, 0)"_s));
    ImpresoraCotizacion impresora;
    const ModCotizaciones::ResultadoCotizacion r = ModCotizaciones::GenerarDocumento(DatosCotizaciones::Cotizacion());
    QVERIFY2(r.guardado, qPrintable(r.error.descripcion() + r.mensaje));
    QCOMPARE(Textos(u"SELECT ALMACEN || ' ' || ARTICULO || ' ' || CAST(INICIAL AS VARCHAR(5)) || '/' || "
                    u"CAST(CAST(EXISTENCIA AS INTEGER) AS VARCHAR(5)) || '/' || CAST(APARTADO AS VARCHAR(5)) "
                    u"FROM EXISTENCIAS ORDER BY ALMACEN, ARTICULO"_s),
             (QStringList{u"1 A1 0/5/0"_s, u"1 C3 0/0/0"_s}));
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM MOVTOS"_s) + ValorEntero(u"SELECT COUNT(*) FROM DETAMOVTOS"_s), 0);
}

#include "tst_ExistenciasCotizacion.moc"
