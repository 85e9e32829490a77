/*
 * Checks, on each engine BaseDePrueba lists, how Mod_MultiPac::CrearTablaMultiPac creates the
 * ZORVAT_MULTIPAC provider table and adds its columns to DATOS_RESPONSE. init opens a fresh base
 * for the motor data column and cleanup clears it, so every test's data must supply that column.
 * Before each call under test, BloqueEsquema's statement counter is reset and MensajesGrabadora
 * starts capturing the messages shown. Reading both afterwards pins down how much schema work ran
 * and how failures surfaced.
 */
#include "BaseDePrueba.h"
#include "EsquemaPrueba.h"
#include "Pruebas.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/BloqueEsquema.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/PasosEsquema.h"
#include "pac/Mod_MultiPac.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Message expected once for each column CrearTablaMultiPac fails to add to DATOS_RESPONSE.
const QString kAlterar = u"Ha ocurrio un Error al procesar el Alter Table para DATOS_RESPONSE"_s;
// The stamping claim's columns and the sealed XML's copy.
const QString kReclamo = u"; PACRECLAMO varchar(50); EQUIPORECLAMO varchar(100); FECHARECLAMO datetime; "
                         u"CLAVERECLAMO varchar(50); XMLSELLADO image"_s;

// Expected ZORVAT_MULTIPAC layout, written as semicolon-separated column name and type pairs, the
// form passed to EsperadasConNotNull.
const QString kMultiPac =
    u"ID int NOT NULL; PAC varchar(200); ACTIVO int; PRINCIPAL int; FECHA smalldatetime; HORAACTUALIZACION int"_s;
// DATOS_RESPONSE as CrearTablasCatalogos33 leaves it, before CrearTablaMultiPac adds its own
// columns.
const QString kRespuesta =
    u"SERIE varchar(10); FOLIO int; ENCABEZADO varchar(8000); TRACKID varchar(8000); REQUESTDATETIME "
    u"varchar(8000); "
    "IPCALLER varchar(8000); CLIENTEID varchar(8000); ESTATUS varchar(8000); ID varchar(8000); DETAIL "
    "varchar(8000); "
    "AMBIENTE varchar(8000); XMLNS varchar(8000); CFDIID varchar(8000); FECHAHORA varchar(8000); "
    "RFCEMISOR varchar(8000); RFCRECEPTOR varchar(8000)"_s;

} // namespace

class tst_MultiPacEsquema : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_base.Limpiar(); }

    void baseNuevaRecibeTablaYColumnas_data() { AgregarMotores(); }
    void baseNuevaRecibeTablaYColumnas();
    void columnaExistenteConservaSuTipo_data();
    void columnaExistenteConservaSuTipo();
    void sinTablaDeRespuestas_data() { AgregarMotores(); }
    void sinTablaDeRespuestas();
    void conexionPerdida_data() { AgregarMotores(); }
    void conexionPerdida();

private:
    BaseDePrueba m_base;
};

void tst_MultiPacEsquema::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
}

void tst_MultiPacEsquema::baseNuevaRecibeTablaYColumnas()
{
    MensajesGrabadora mensajes;
    // In the start-up order the response table already stands.
    Mod_Tablas_Catalogos_33::CrearTablasCatalogos33();
    // Reset after the catalog tables so the count below covers only CrearTablaMultiPac.
    BloqueEsquema::ReiniciarCuenta();

    Mod_MultiPac::CrearTablaMultiPac();
    QCOMPARE(mensajes.textos(), QStringList());
    // Nine matches one statement for ZORVAT_MULTIPAC plus one for each of the eight columns added
    // to DATOS_RESPONSE: ERRORTIMBRADO, PROVEEDORTIMBRADO, PACPENDIENTE and the five claim
    // columns.
    QCOMPARE(BloqueEsquema::SentenciasEnviadas(), 9);
    QCOMPARE(ColumnasConNotNullDe(u"ZORVAT_MULTIPAC"_s), EsperadasConNotNull(kMultiPac));
    QCOMPARE(ColumnasConNotNullDe(u"DATOS_RESPONSE"_s),
             EsperadasConNotNull(kRespuesta +
                                 u"; ERRORTIMBRADO varchar(max); PROVEEDORTIMBRADO varchar(50); "
                                 u"PACPENDIENTE varchar(50)"_s +
                                 kReclamo));
    // The dispatchers' reading of the provider list runs on it.
    QVERIFY(Consulta(u"SELECT* FROM ZORVAT_MULTIPAC WHERE ACTIVO=1 ORDER BY PRINCIPAL ASC"_s).Ejecutar());
    // ID takes no NULL.
    QVERIFY(!Consulta(u"INSERT INTO ZORVAT_MULTIPAC (PAC, ACTIVO) VALUES ('ATEB', 1)"_s).Ejecutar());

    BloqueEsquema::ReiniciarCuenta();
    // A second run finds the table and every column already present, so it must send nothing and
    // report nothing.
    Mod_MultiPac::CrearTablaMultiPac();
    QCOMPARE(BloqueEsquema::SentenciasEnviadas(), 0);
    QCOMPARE(mensajes.textos(), QStringList());
}

void tst_MultiPacEsquema::columnaExistenteConservaSuTipo_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("columna");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("agregada");
    for (const QString &m : BaseDePrueba::Motores()) {
        // Each row pre-creates one of the three columns with a type other than the one
        // CrearTablaMultiPac uses; agregada lists the two it must still add.
        QTest::newRow(NombreFila(m, "error de timbrado mas corto"))
            << m << u"ERRORTIMBRADO"_s << u"varchar(8000)"_s << u"PROVEEDORTIMBRADO varchar(50); PACPENDIENTE varchar(50)"_s;
        QTest::newRow(NombreFila(m, "proveedor mas ancho"))
            << m << u"PROVEEDORTIMBRADO"_s << u"varchar(200)"_s << u"ERRORTIMBRADO varchar(max); PACPENDIENTE varchar(50)"_s;
        QTest::newRow(NombreFila(m, "proveedor mas angosto"))
            << m << u"PROVEEDORTIMBRADO"_s << u"varchar(20)"_s << u"ERRORTIMBRADO varchar(max); PACPENDIENTE varchar(50)"_s;
    }
}

void tst_MultiPacEsquema::columnaExistenteConservaSuTipo()
{
    QFETCH(QString, columna);
    QFETCH(QString, tipo);
    QFETCH(QString, agregada);
    {
        // The inner scope ends this BloqueEsquema before the row below is inserted.
        BloqueEsquema fixture;
        fixture.CrearTabla({u"DATOS_RESPONSE"_s,
                            {{u"SERIE"_s, u"varchar(10)"_s}, {u"FOLIO"_s, u"int"_s}, {columna, tipo}},
                            {}});
        QVERIFY(!fixture.HayFallo());
    }
    Consulta fila(u"INSERT INTO DATOS_RESPONSE (SERIE, FOLIO, "_s + columna + u") VALUES (?, ?, ?)"_s);
    fila << u"A"_s << 15 << u"texto previo"_s;
    QVERIFY(fila.Ejecutar());
    // Reset after the fixture so its table creation is not counted.
    BloqueEsquema::ReiniciarCuenta();

    MensajesGrabadora mensajes;
    Mod_MultiPac::CrearTablaMultiPac();
    QCOMPARE(mensajes.textos(), QStringList());
    // Eight is one statement for ZORVAT_MULTIPAC and seven columns; the pre-created column is left
    // as it is rather than altered.
    QCOMPARE(BloqueEsquema::SentenciasEnviadas(), 8);
    QCOMPARE(ColumnasConNotNullDe(u"DATOS_RESPONSE"_s),
             EsperadasConNotNull(u"SERIE varchar(10); FOLIO int; "_s + columna + u' ' + tipo + u"; "_s +
                                 agregada + kReclamo));
    Consulta leer(u"SELECT "_s + columna + u" FROM DATOS_RESPONSE WHERE SERIE = ? AND FOLIO = ?"_s);
    leer << u"a"_s << 15;
    QVERIFY(leer.Ejecutar());
    QVERIFY(leer.Siguiente());
    // The existing column keeps both its original type and its data.
    QCOMPARE(leer.Valor(0).toString(), u"texto previo"_s);
    QCOMPARE(ColumnasConNotNullDe(u"ZORVAT_MULTIPAC"_s), EsperadasConNotNull(kMultiPac));
}

void tst_MultiPacEsquema::sinTablaDeRespuestas()
{
    MensajesGrabadora mensajes;
    BloqueEsquema::ReiniciarCuenta();
    Mod_MultiPac::CrearTablaMultiPac();
    // Without DATOS_RESPONSE each of the eight column additions fails and reports kAlterar once.
    // ZORVAT_MULTIPAC is still created, as checked below.
    QCOMPARE(mensajes.textos(), QStringList(8, kAlterar));
    for (const auto &m : mensajes.mensajes()) {
        QCOMPARE(m.titulo, u"ZORVATCFDI"_s);
        QCOMPARE(m.icono, Mensajes::Icono::Critico);
    }
    QCOMPARE(ColumnasConNotNullDe(u"ZORVAT_MULTIPAC"_s), EsperadasConNotNull(kMultiPac));
}

void tst_MultiPacEsquema::conexionPerdida()
{
    MensajesGrabadora mensajes;
    // With the main connection closed, the create and all eight alterations fail.
    ModEstandar::ConexionPrincipal().close();
    Mod_MultiPac::CrearTablaMultiPac();
    QStringList esperados = {
        u"ZORVATFCFDI | Ha ocurrio un Error al procesar la conexion a la base de datos para el Create Table"_s,
        u"ZORVATFACF | Ha ocurrio un Error al procesar el Create Table"_s,
    };
    // Vistos entries read title, a bar, then the text. The two create messages carry titles that
    // differ from the one on the alter messages.
    esperados += QStringList(8, u"ZORVATCFDI | "_s + kAlterar);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Critico), esperados);
}

KANTELO_PRUEBA(tst_MultiPacEsquema)
#include "tst_MultiPacEsquema.moc"
