/*
 * Checks Mod_Tablas_Catalogos_33::CrearTablasCatalogos33 on each engine. The step creates the 31
 * tables of kTablas in order, each one only when its probe finds it missing, and leaves any
 * existing table with its columns and rows. kTablas gives the expected declared columns, NOT NULL
 * included. kMensajes gives, per table, the critical messages expected when the connection is
 * lost. The tests compare the count of BloqueEsquema statements and the message texts and titles.
 * They also show that a refused creation is reported for its own table alone while the other 30
 * are still created, and they check the key on PAGOS_FAC.
 */
#include "BaseDePrueba.h"
#include "EsquemaPrueba.h"
#include "Pruebas.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/BloqueEsquema.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/PasosEsquema.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The 31 tables in the step's order, as the schema declares them: "COLUMN
// type" pairs separated by ";".
// clang-format off
const QList<QPair<const char *, const char *>> kTablas = {
    {"CAT_ADUANA", "C_ADUANA varchar(10); DESCRIPCION varchar(200)"},
    {"CAT_CLAVEPRODSERV", "C_CLAVEPRODSERV varchar(20); DESCRIPCION varchar(200)"},
    {"CAT_CLAVEUNIDAD", "C_CLAVEUNIDAD varchar(20); NOMBRE varchar(200)"},
    {"CAT_CODIGOPOSTAL",
        "C_CODIGOPOSTAL varchar(10); C_ESTADO varchar(10); C_MUNICIPIO varchar(10); "
        "C_LOCALIDAD varchar(10)"},
    {"CAT_FORMAPAGO", "C_FORMAPAGO varchar(10); DESCRIPCION varchar(200)"},
    {"CAT_IMPUESTO", "C_IMPUESTO varchar(10); DESCRIPCION varchar(100)"},
    {"CAT_METODOPAGO", "C_METODOPAGO varchar(10); DESCRIPCION varchar(200)"},
    {"CAT_MONEDA",
        "C_MONEDA varchar(10); DESCRIPCION varchar(200); DECIMALES int; "
        "PORCENTAJEVARIACION int"},
    {"CAT_NUMPEDIMENTOADUANA",
        "C_ADUANA varchar(10); PATENTE varchar(10); EJERCICIO varchar(10); "
        "CANTIDAD varchar(10)"},
    {"CAT_PAIS", "C_PAIS varchar(10); DESCRIPCION varchar(100)"},
    {"CAT_PATENTEADUANAL", "C_PATENTEADUANAL varchar(10)"},
    {"CAT_REGIMENFISCAL", "C_REGIMENFISCAL varchar(10); DESCRIPCION varchar(200)"},
    {"CAT_TASAOCUOTA",
        "RANGOOFIJO varchar(20); C_TASAOCUOTA_VALORMINIMO varchar(20); "
        "C_TASAOCUOTA_VALORMAXIMO decimal(18,6); IMPUESTO varchar(10); FACTOR varchar(10); "
        "TRASLADO varchar(10); RETENCION varchar(10)"},
    {"CAT_TIPODECOMPROBANTE",
        "C_TIPODECOMPROBANTE varchar(10); DESCRIPCION varchar(50); VALORMAXIMO int; "
        "VALORMAXIMONDS int"},
    {"CAT_TIPOFACTOR", "C_TIPOFACTOR varchar(20)"},
    {"CAT_TIPORELACION", "C_TIPORELACION varchar(10); DESCRIPCION varchar(100)"},
    {"CAT_USOCFDI", "C_USOCFDI varchar(10); DESCRIPCION varchar(200)"},
    {"COMP_RELACIONADOS",
        "FOLIO int; SERIE varchar(10); TIPORELACION varchar(200); UUID varchar(100); "
        "FECHA datetime"},
    {"IMPUESTOS",
        "SERIE varchar(10); FOLIO int; CONTROL int; PARTIDA int; ARTICULO varchar(25); "
        "RETENCIONOTRASLADO varchar(10); BASE money; IMPUESTO varchar(10); "
        "DESCRIPCIONIMPUESTO varchar(100); TIPOFACTOR varchar(20); TASAOCUOTA decimal(18,6); "
        "IMPORTE money"},
    {"TEMP_IMPUESTOS",
        "CONTROL int; PARTIDA int; ARTICULO varchar(25); RETENCIONOTRASLADO varchar(10); "
        "BASE decimal(19,6); IMPUESTO varchar(10); DESCRIPCIONIMPUESTO varchar(100); "
        "TIPOFACTOR varchar(20); TASAOCUOTA decimal(19,6); IMPORTE decimal(19,6); "
        "FOLIO_TEMP int; QUIEN varchar(20)"},
    {"TEMP_DATOSADUANALES",
        "FOLIO int; SERIE varchar(50); ARTICULO varchar(25); NOPEDIMENTO varchar(30); "
        "FECHAPEDIMENTO varchar(30); ADUANA varchar(200); PATENTE varchar(200); CONTROL int; "
        "PARTIDA int; NOPEDIMENTOCONCATENADO varchar(200); FOLIO_TEMP int; QUIEN varchar(20)"},
    {"DATOS_RESPONSE",
        "SERIE varchar(10); FOLIO int; ENCABEZADO varchar(8000); TRACKID varchar(8000); "
        "REQUESTDATETIME varchar(8000); IPCALLER varchar(8000); CLIENTEID varchar(8000); "
        "ESTATUS varchar(8000); ID varchar(8000); DETAIL varchar(8000); "
        "AMBIENTE varchar(8000); XMLNS varchar(8000); CFDIID varchar(8000); "
        "FECHAHORA varchar(8000); RFCEMISOR varchar(8000); RFCRECEPTOR varchar(8000)"},
    {"CAT_TIPOCADENAPAGO", "C_TIPOCADENA varchar(10); DESCRIPCION varchar(200)"},
    {"RECEPCION_PAGOS",
        "SERIE varchar(50); FOLIO int; VERSION varchar(5); FECHAPAGO datetime; "
        "FORMADEPAGOP varchar(200); MONEDAP varchar(100); TIPOCAMBIOP decimal(18,6); "
        "MONTO decimal(18,2); NUMOPERACION varchar(50); RFCEMISORCTAORD varchar(13); "
        "NOMBANEXTORD varchar(500); CTAORDENANTE varchar(500); RFCEMISORCTABEN varchar(15); "
        "CTABENEFICIARIO varchar(500); TIPOCADPAGO varchar(50); CERTPAGO text; "
        "CADPAGO varchar(8000); SELLOPAGO varchar(8000); "
        "TOTALIMPUESTOSTRASLADADOS decimal(18,2); TOTALIMPUESTOSRETENIDOS decimal(18,2)"},
    // The receipt's series: ten characters, as in PAGOS_FAC.
    {"PAGOS_DETDR",
        "SERIE varchar(10); FOLIO int; PARTIDA int; IDDOCUMENTO varchar(50); "
        "SERIEF varchar(10); FOLIOF int; MONEDADR varchar(200); TIPOCAMBIODR decimal(18,6); "
        "METODOPAGODR varchar(200); NUMPARCIALIDAD int; IMPSALDOANT decimal(18,2); "
        "IMPPAGADO decimal(18,2); IMPSALDOINSOLUTO decimal(18,2)"},
    {"PAGOS_IMPUESTOS",
        "SERIE varchar(10); FOLIO int; CONTROL int; PARTIDA int; ARTICULO varchar(25); "
        "RETENCIONOTRASLADO varchar(10); BASE money; IMPUESTO varchar(10); "
        "DESCRIPCIONIMPUESTO varchar(100); TIPOFACTOR varchar(20); TASAOCUOTA decimal(18,6); "
        "IMPORTE money"},
    {"IMPUESTOS_ARTICULOS",
        "PARTIDA int; IDARTICULO int; ARTICULO varchar(25); RETENCIONOTRASLADO varchar(10); "
        "IMPUESTO varchar(10); TIPOFACTOR varchar(20); TASAOCUOTA decimal(18,6)"},
    {"PAGOS_FAC",
        "CANCELADA bit; SUCURSAL varchar(10) NOT NULL; FOLIO int NOT NULL; "
        "SERIE varchar(10) NOT NULL; MONEDA varchar(200); TIPOCAMBIO decimal(19,6); FECHA datetime; "
        "SUBTOTAL money; TOTALIMPUESTO money; DESCUENTO money; DESCRIPDESCUENTO varchar(50); "
        "TOTAL money; IEPS money; PORCENTAJEIEPS money; CLIENTE varchar(50); "
        "NOMBRE varchar(200); DIRECCION varchar(200); COLONIA varchar(200); "
        "CIUDAD varchar(200); ESTADO varchar(100); DELEGACION varchar(100); CP varchar(10); "
        "RFC varchar(20); PAIS varchar(150); PLAZO int; VENDEDOR int; "
        "NOMVENDEDOR varchar(200); FOLIOANTERIOR int; SERIEANTERIOR varchar(10); "
        "CORREO varchar(500); OBSERVACIONES varchar(5000); GENFACTURA varchar(2); "
        "INGRESOPOR varchar(200); PORCENTAJEIVA int; PORCENTAJERETIVA int; "
        "PORCENTAJERETISR int; IMPUESTOPARTIDA int; PAGARE varchar(100); "
        "GARANTIA varchar(2500); SERVICIO varchar(2500); PROMOCION varchar(500); "
        "CUPON varchar(500); DESGLOCE int; TIPOADD int; RETIVA money; RETISR money; "
        "RETENCION1 money; RETENCION2 money; DESCRIPRET1 varchar(50); "
        "DESCRIPRET2 varchar(50); LETRA varchar(250); QUE varchar(1); QUIEN varchar(20); "
        "CUANDO datetime; DONDE varchar(20); METODOPAGO varchar(200); "
        "LUGAREXPEDICION varchar(200); REGIMEN varchar(100); NUMCTAPAG varchar(100); "
        "FORMAPAGO varchar(200); TIPODECOMPROBANTE varchar(50); CONFIRMACION varchar(100); "
        "COMP_RELACIONADOS int; RESIDENCIAFISCAL varchar(100); NUMREGIDTRIB varchar(50); "
        "USOCFDI varchar(500); TOTALIMPUESTOSTRASLADADOS decimal(19,6); "
        "TOTALIMPUESTOSRETENIDOS decimal(19,6); ADDENDA varchar(20); COMPLEMENTO varchar(20)"},
    {"DETPAGOS_FAC",
        "FOLIO int; SERIE varchar(10); PARTIDA int; ARTICULO varchar(25); "
        "DESCRIPCION varchar(1500); CANTIDAD decimal(19,6); UNIDAD varchar(10); "
        "PRECIO decimal(19,6); IMPUESTO money; DESCUENTOART decimal(19,6); "
        "IMPORTE decimal(19,6); QUE char(1); QUIEN varchar(15); CUANDO datetime; "
        "DONDE varchar(20); CLAVEPRODSERV varchar(200); CLAVEUNIDAD varchar(200); "
        "CONTROL int; CLAVEPREDIAL varchar(200)"},
    {"PACS",
        "ID int; PAC varchar(50); PARTIDA int; PRINCIPAL int; URLSOAP text; URLPOST text; "
        "URLSOAPCAN text; URLPOSTCAN text; URLSOAPRET text; URLPOSTRET text; "
        "URLSOAPRETCAN text; URLPOSTRETCAN text; USUARIOPAC varchar(50); "
        "PASSWORDPAC varchar(50)"},
    {"USUARIOSPACS",
        "RFC varchar(50); PAC varchar(50); USUARIOPAC varchar(50); PASSWORDPAC varchar(50); "
        "CONTRATO varchar(8000)"},
};

// Per table, in the same order: the connection message ("M" MORDAVI, "S"
// SANDREVOF, "-" none), its title and the creation title.
const char *const kMensajes[] = {
    "M ZORVATFACF ZORVATFACF", "M ZORVATFACF ZORVATFACF", "M ZORVATFACF ZORVATFACF", "M ZORVATFACF ZORVATFACF",
    "M ZORVATFACF ZORVATFACF", "M ZORVATFACF ZORVATFACF", "M ZORVATFACF ZORVATFACF", "M ZORVATFACF ZORVATFACF",
    "M ZORVATFACF ZORVATFACF", "M ZORVATFACF ZORVATFACF", "M ZORVATFACF ZORVATFACF", "M ZORVATFACF ZORVATFACF",
    "M ZORVATFACF ZORVATFACF", "M ZORVATFACF ZORVATFACF", "M ZORVATFACF ZORVATFACF", "M ZORVATFACF ZORVATFACF",
    "M ZORVATFACF ZORVATFACF", "M ZORVATFACF ZORVATFACF", "M ZORVATFACF ZORVATFACF", "M ZORVATFACF ZORVATFACF",
    "M ZORVATFACF ZORVATCFDI", "M ZORVATFACF ZORVATCFDI", "M ZORVATCFDI ZORVATCFDI", "M ZORVATCFDI ZORVATCFDI",
    "S ZORVATCFDI ZORVATCFDI", "S ZORVATCFDI ZORVATCFDI", "M ZORVATFACF ZORVATFACF", "M ZORVATFACF ZORVATFACF",
    "M ZORVATFACF ZORVATFACF", "- - ZORVATCFDI",          "- - ZORVATCFDI",
};
// clang-format on

const QString kCierre = u"Ha ocurrio un Error al procesar el Create Table"_s;

// Looks up a table's expected columns by exact name. An unknown name yields an empty list, which
// no created table would match.
QStringList EsperadasDe(const char *tabla)
{
    for (const auto &[nombre, columnas] : kTablas)
        if (qstrcmp(nombre, tabla) == 0)
            return EsperadasConNotNull(QString::fromLatin1(columnas));
    return {};
}

} // namespace

class tst_CatalogosCfdi33 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_base.Limpiar(); }

    void baseNuevaRecibeLasTablas_data() { AgregarMotores(); }
    void baseNuevaRecibeLasTablas();
    void tablaExistenteQuedaComoEsta_data() { AgregarMotores(); }
    void tablaExistenteQuedaComoEsta();
    void soloSeCreanLasQueFaltan_data() { AgregarMotores(); }
    void soloSeCreanLasQueFaltan();
    void conexionPerdidaAvisaCadaBloque_data() { AgregarMotores(); }
    void conexionPerdidaAvisaCadaBloque();
    void creacionFallidaAvisaSoloSuBloque_data();
    void creacionFallidaAvisaSoloSuBloque();
    void clavePrimariaDeRecibos_data() { AgregarMotores(); }
    void clavePrimariaDeRecibos();

private:
    BaseDePrueba m_base;
};

// Unlike the CFDI 4.0 tests, no tables are prepared, so the base starts without any table from
// kTablas.
void tst_CatalogosCfdi33::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    BloqueEsquema::ReiniciarCuenta();
}

void tst_CatalogosCfdi33::baseNuevaRecibeLasTablas()
{
    MensajesGrabadora mensajes;
    // Establishes the starting point: none of the 31 tables exists yet.
    for (const auto &[tabla, columnas] : kTablas)
        QVERIFY2(!HayTabla(QLatin1String(tabla)), tabla);

    Mod_Tablas_Catalogos_33::CrearTablasCatalogos33();
    QCOMPARE(mensajes.textos(), QStringList());
    // One CREATE per table, 31 in all.
    QCOMPARE(BloqueEsquema::SentenciasEnviadas(), 31);
    for (const auto &[tabla, columnas] : kTablas) {
        const QString nombre = QLatin1String(tabla);
        QCOMPARE(ColumnasConNotNullDe(nombre), EsperadasConNotNull(QString::fromLatin1(columnas)));
        QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM "_s + nombre), 0);
    }
    // Mixed-case columns are reached in upper case, as the rest of the system writes them.
    QVERIFY(Consulta(u"SELECT FOLIO_TEMP, QUIEN FROM TEMP_IMPUESTOS"_s).Ejecutar());
    // Lower-case table and column names reach the same tables.
    QVERIFY(Consulta(u"SELECT folio_temp FROM temp_datosaduanales"_s).Ejecutar());

    // A current database costs only the probes.
    BloqueEsquema::ReiniciarCuenta();
    Mod_Tablas_Catalogos_33::CrearTablasCatalogos33();
    // Zero statements shows that the probes are not counted and that every table was found.
    QCOMPARE(BloqueEsquema::SentenciasEnviadas(), 0);
    QCOMPARE(mensajes.textos(), QStringList());
}

void tst_CatalogosCfdi33::tablaExistenteQuedaComoEsta()
{
    // An older CAT_MONEDA without PORCENTAJEVARIACION and an IMPUESTOS whose
    // BASE is still money, both holding rows.
    {
        // The old layouts are built through BloqueEsquema itself; HayFallo confirms that both
        // creations went through before any data is inserted.
        BloqueEsquema fixture;
        fixture.CrearTabla({u"CAT_MONEDA"_s,
                            {{u"C_MONEDA"_s, u"varchar(10)"_s},
                             {u"DESCRIPCION"_s, u"varchar(200)"_s},
                             {u"DECIMALES"_s, u"int"_s}},
                            {}});
        fixture.CrearTabla({u"IMPUESTOS"_s,
                            {{u"SERIE"_s, u"varchar(10)"_s}, {u"FOLIO"_s, u"int"_s}, {u"BASE"_s, u"money"_s}},
                            {}});
        QVERIFY(!fixture.HayFallo());
    }
    Consulta moneda(u"INSERT INTO CAT_MONEDA (C_MONEDA, DESCRIPCION, DECIMALES) VALUES (?, ?, ?)"_s);
    moneda << u"MXN"_s << u"Peso Mexicano"_s << 2;
    QVERIFY(moneda.Ejecutar());
    Consulta impuesto(u"INSERT INTO IMPUESTOS (SERIE, FOLIO, BASE) VALUES (?, ?, ?)"_s);
    impuesto << u"A"_s << 7 << 100.25;
    QVERIFY(impuesto.Ejecutar());
    // Resets the counter after the fixture's statements, so the step's count starts from zero.
    BloqueEsquema::ReiniciarCuenta();

    MensajesGrabadora mensajes;
    Mod_Tablas_Catalogos_33::CrearTablasCatalogos33();
    QCOMPARE(mensajes.textos(), QStringList());
    // 31 tables minus the two that already exist gives 29.
    QCOMPARE(BloqueEsquema::SentenciasEnviadas(), 29);
    QCOMPARE(ColumnasConNotNullDe(u"CAT_MONEDA"_s),
             EsperadasConNotNull(u"C_MONEDA varchar(10); DESCRIPCION varchar(200); DECIMALES int"_s));
    QCOMPARE(ColumnasConNotNullDe(u"IMPUESTOS"_s),
             EsperadasConNotNull(u"SERIE varchar(10); FOLIO int; BASE money"_s));
    // The lookup uses "mxn" against the stored "MXN", so it relies on case-insensitive comparison
    // on each engine.
    QCOMPARE(ValorEntero(u"SELECT DECIMALES FROM CAT_MONEDA WHERE C_MONEDA = ?"_s, {u"mxn"_s}), 2);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM IMPUESTOS WHERE SERIE = ? AND FOLIO = ? AND BASE = ?"_s,
                         {u"A"_s, 7, 100.25}),
             1);
    QVERIFY(HayTabla(u"USUARIOSPACS"_s));
}

// Drops two tables after a full run and fills another, then checks that only the two dropped ones
// are recreated.
void tst_CatalogosCfdi33::soloSeCreanLasQueFaltan()
{
    Mod_Tablas_Catalogos_33::CrearTablasCatalogos33();
    QVERIFY(Consulta(u"DROP TABLE CAT_TIPOCADENAPAGO"_s).Ejecutar());
    QVERIFY(Consulta(u"DROP TABLE PACS"_s).Ejecutar());
    Consulta cuenta(u"INSERT INTO USUARIOSPACS (RFC, PAC, USUARIOPAC) VALUES (?, ?, ?)"_s);
    cuenta << u"AAA010101AAA"_s << u"ATEB"_s << u"usuario"_s;
    QVERIFY(cuenta.Ejecutar());
    BloqueEsquema::ReiniciarCuenta();

    MensajesGrabadora mensajes;
    Mod_Tablas_Catalogos_33::CrearTablasCatalogos33();
    QCOMPARE(mensajes.textos(), QStringList());
    // Only CAT_TIPOCADENAPAGO and PACS are sent, one statement each.
    QCOMPARE(BloqueEsquema::SentenciasEnviadas(), 2);
    QCOMPARE(ColumnasConNotNullDe(u"CAT_TIPOCADENAPAGO"_s), EsperadasDe("CAT_TIPOCADENAPAGO"));
    QCOMPARE(ColumnasConNotNullDe(u"PACS"_s), EsperadasDe("PACS"));
    // The existing USUARIOSPACS row survives; "ateb" matches the stored "ATEB" without regard to
    // case.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM USUARIOSPACS WHERE PAC = ?"_s, {u"ateb"_s}), 1);
}

void tst_CatalogosCfdi33::conexionPerdidaAvisaCadaBloque()
{
    QStringList esperados;
    // Each kMensajes entry splits into three fields: a connection code, the connection title and
    // the creation title. "M" and "S" add a connection message before the closing one, and "-"
    // adds none. Entries become "title | text" strings, the form compared against what Vistos
    // returns.
    for (const char *fila : kMensajes) {
        const QStringList partes = QString::fromLatin1(fila).split(u' ');
        if (partes.at(0) != u"-"_s)
            esperados
                << partes.at(1) + u" | "_s +
                       (partes.at(0) == u"M"_s
                            ? u"Ha ocurrio un Error al procesar la conexion a MORDAVI para el Create Table"_s
                            : u"Ha ocurrio un Error al procesar la conexion a SANDREVOF para el Create Table"_s);
        esperados << partes.at(2) + u" | "_s + kCierre;
    }
    // 31 tables, of which 29 have a connection message, gives 29 + 31 = 60.
    QCOMPARE(esperados.size(), 60);

    MensajesGrabadora mensajes;
    // Closing the main connection makes every probe fail, so each table reports its own messages.
    ModEstandar::ConexionPrincipal().close();
    Mod_Tablas_Catalogos_33::CrearTablasCatalogos33();
    // Vistos filters by the critical icon, so the 60 strings must arrive in kMensajes order.
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Critico), esperados);
}

// One row per kind of kMensajes entry; titulo is the third field, the creation title, for the
// table named.
void tst_CatalogosCfdi33::creacionFallidaAvisaSoloSuBloque_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("titulo");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "primer catalogo")) << m << u"CAT_ADUANA"_s << u"ZORVATFACF"_s;
        QTest::newRow(NombreFila(m, "titulo de creacion distinto del de conexion"))
            << m << u"TEMP_DATOSADUANALES"_s << u"ZORVATCFDI"_s;
        QTest::newRow(NombreFila(m, "bloque de SANDREVOF")) << m << u"PAGOS_DETDR"_s << u"ZORVATCFDI"_s;
        QTest::newRow(NombreFila(m, "recibo con clave")) << m << u"PAGOS_FAC"_s << u"ZORVATFACF"_s;
        QTest::newRow(NombreFila(m, "bloque sin aviso de conexion"))
            << m << u"USUARIOSPACS"_s << u"ZORVATCFDI"_s;
    }
}

void tst_CatalogosCfdi33::creacionFallidaAvisaSoloSuBloque()
{
    QFETCH(QString, tabla);
    QFETCH(QString, titulo);
    // A view under the table's name: the probe finds no table, the creation is refused.
    QVERIFY(Consulta(u"CREATE VIEW "_s + tabla + u" AS SELECT 1 AS X"_s).Ejecutar());

    MensajesGrabadora mensajes;
    Mod_Tablas_Catalogos_33::CrearTablasCatalogos33();
    // The connection itself works, so only the closing creation message appears, and only once.
    QCOMPARE(mensajes.textos(), QStringList{kCierre});
    QCOMPARE(mensajes.mensajes().first().titulo, titulo);
    QCOMPARE(mensajes.mensajes().first().icono, Mensajes::Icono::Critico);
    // 30 successful creations plus the refused attempt gives 31.
    QCOMPARE(BloqueEsquema::SentenciasEnviadas(), 31);
    int creadas = 0;
    for (const auto &[nombre, columnas] : kTablas)
        creadas += HayTabla(QLatin1String(nombre)) ? 1 : 0;
    // HayTabla does not count the view, so exactly one table in kTablas is missing.
    QCOMPARE(creadas, 30);
}

// The series "PAGOABCDEF" is ten characters, the full varchar(10). The same SERIE and FOLIO are
// accepted under two branches, the exact repeat is rejected, and so is a NULL SUCURSAL.
void tst_CatalogosCfdi33::clavePrimariaDeRecibos()
{
    Mod_Tablas_Catalogos_33::CrearTablasCatalogos33();
    const auto insertar = [](const QVariant &sucursal, const QString &serie, int folio) {
        Consulta q(u"INSERT INTO PAGOS_FAC (SUCURSAL, SERIE, FOLIO, TOTAL) VALUES (?, ?, ?, ?)"_s);
        q << sucursal << serie << folio << 10.5;
        return q.Ejecutar();
    };
    QVERIFY(insertar(u"MATRIZ"_s, u"PAGOABCDEF"_s, 1));
    QVERIFY(insertar(u"NORTE"_s, u"PAGOABCDEF"_s, 1));
    QVERIFY(!insertar(u"MATRIZ"_s, u"PAGOABCDEF"_s, 1));
    // A null QVariant of type int binds NULL, which the NOT NULL on SUCURSAL refuses.
    QVERIFY(!insertar(QVariant(QMetaType::fromType<int>()), u"PAGOABCDEF"_s, 2));
    QCOMPARE(
        ValorEntero(u"SELECT COUNT(*) FROM PAGOS_FAC WHERE SERIE = ? AND FOLIO = ?"_s, {u"PAGOABCDEF"_s, 1}),
        2);
}

KANTELO_PRUEBA(tst_CatalogosCfdi33)
#include "tst_CatalogosCfdi33.moc"
