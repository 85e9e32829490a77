/*
 * Checks the four steps of Mod_Tablas_Catalogos_40 on each engine that BaseDePrueba::Motores
 * lists. For each data row, init opens a fresh base, creates the tables that earlier steps leave
 * behind and resets the BloqueEsquema statement counter, so each test counts only what it runs.
 * The tests then run steps singly or in order and compare declared column types, row contents, the
 * texts that MensajesGrabadora records and SentenciasEnviadas. A repeat run over a current base
 * must send no statements and raise no messages. A closed connection must produce creation
 * messages only, and must change nothing.
 */
#include "BaseDePrueba.h"
#include "EsquemaPrueba.h"
#include "Pruebas.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/BloqueEsquema.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/Mod_Tablas_Catalogos_40.h"
#include "core/db/PasosEsquema.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// What earlier steps create and these steps alter, with the types those
// tables declare.
bool CrearTablasDePasosAnteriores()
{
    // Only PAGOS_FAC gets a non-empty third list (SUCURSAL, SERIE, FOLIO), and its key columns are
    // NOT NULL. The other tables the tests touch, such as FACTURAS, SUCURSALES or VARSIS, are not
    // made here and are expected to be present once init has opened the base.
    const QList<DefTabla> tablas = {
        {u"PAGOS_FAC"_s,
         {{u"CANCELADA"_s, u"bit"_s},
          {u"SUCURSAL"_s, u"varchar(10) NOT NULL"_s},
          {u"FOLIO"_s, u"int NOT NULL"_s},
          {u"SERIE"_s, u"varchar(10) NOT NULL"_s}},
         {u"SUCURSAL"_s, u"SERIE"_s, u"FOLIO"_s}},
        {u"DETPAGOS_FAC"_s,
         {{u"FOLIO"_s, u"int"_s}, {u"SERIE"_s, u"varchar(10)"_s}, {u"PARTIDA"_s, u"int"_s}},
         {}},
        {u"CAT_USOCFDI"_s, {{u"C_USOCFDI"_s, u"varchar(10)"_s}, {u"DESCRIPCION"_s, u"varchar(200)"_s}}, {}},
        {u"RECEPCION_PAGOS"_s,
         {{u"SERIE"_s, u"varchar(50)"_s}, {u"FOLIO"_s, u"int"_s}, {u"MONTO"_s, u"decimal(18,2)"_s}},
         {}},
        {u"PAGOS_DETDR"_s,
         {{u"SERIE"_s, u"varchar(5)"_s}, {u"FOLIO"_s, u"int"_s}, {u"PARTIDA"_s, u"int"_s}},
         {}},
    };
    // Stops at the first table that cannot be created and returns false, which makes the QVERIFY
    // in init fail for that row.
    for (const DefTabla &tabla : tablas)
        if (!CrearTablaDePrueba(tabla))
            return false;
    return true;
}

// Kept out of init so that the "sin tabla" row of regimenDeSucursales can run with no catalogue
// table at all.
bool CrearCatalogoRegimen()
{
    return CrearTablaDePrueba(
        {u"CAT_REGIMENFISCAL"_s,
         {{u"C_REGIMENFISCAL"_s, u"varchar(10)"_s}, {u"DESCRIPCION"_s, u"varchar(200)"_s}},
         {}});
}

// The full sequence in the order the tests assume: the ten tables first, then the added columns,
// then the regime rewrite that reads CAT_REGIMENFISCAL.
void EjecutarPasos()
{
    Mod_Tablas_Catalogos_40::CrearTablasCatalogos40();
    Mod_Tablas_Catalogos_40::CrearTablasPagos20();
    Mod_Tablas_Catalogos_40::ActualizarCamposCFDI40();
    Mod_Tablas_Catalogos_40::ActualizarRegimenSucursales();
}

// Each branch as "BRANCH=REGIME", NULL shown as <NULL>.
QStringList Regimenes()
{
    // ORDER BY makes the list order fixed, so it can be compared directly with the expected
    // QStringList values.
    Consulta q(u"SELECT SUCURSAL, REGIMEN FROM SUCURSALES ORDER BY SUCURSAL"_s);
    QStringList filas;
    // If the query fails, the list comes back empty, and any comparison against an expected
    // non-empty list then fails instead of crashing.
    if (q.Ejecutar())
        while (q.Siguiente())
            filas << q.Valor(0).toString() + u'=' +
                         (q.Valor(1).isNull() ? u"<NULL>"_s : q.Valor(1).toString());
    return filas;
}

} // namespace

// Every test except columnasEnBaseAntigua and regimenDeSucursales takes its rows from
// AgregarMotores; those two build their own rows, which also carry the "motor" column that init
// fetches.
class tst_Catalogos40 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before every data row and fetches "motor", so every _data function here must add that
    // column.
    void init();
    // Discards the base after each row so that the next row starts from the state init builds.
    void cleanup() { m_base.Limpiar(); }

    void baseNuevaQuedaCompleta_data() { AgregarMotores(); }
    void baseNuevaQuedaCompleta();
    void soloCreaLasTablasQueFaltan_data() { AgregarMotores(); }
    void soloCreaLasTablasQueFaltan();
    void nombresQueEscribenLosLectores_data() { AgregarMotores(); }
    void nombresQueEscribenLosLectores();
    void columnasEnBaseAntigua_data();
    void columnasEnBaseAntigua();
    void sondaFallidaAvisaSoloLoSuyo_data() { AgregarMotores(); }
    void sondaFallidaAvisaSoloLoSuyo();
    void regimenDeSucursales_data();
    void regimenDeSucursales();

private:
    // The base under test, opened afresh for each row by init.
    BaseDePrueba m_base;
};

void tst_Catalogos40::init()
{
    // Taken from the current row; USAR_BASE then selects that engine for m_base.
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    QVERIFY(CrearTablasDePasosAnteriores());
    // Comes after the setup tables are created, so their statements are not counted by the test
    // that follows.
    BloqueEsquema::ReiniciarCuenta();
}

void tst_Catalogos40::baseNuevaQuedaCompleta()
{
    // Created before the steps run, so textos() afterwards holds only what the steps raised; an
    // empty list means no message at all.
    MensajesGrabadora mensajes;
    EjecutarPasos();
    QCOMPARE(mensajes.textos(), QStringList());

    // The ten tables that the two creation steps make, with their columns as declared. Mixed-case
    // names such as Totales_pagos and Año are written here exactly as the schema declares them.
    const QList<QPair<QString, QString>> tablas = {
        {u"CAT_EXPORTACION"_s, u"C_EXPORTACION varchar(20); DESCRIPCION varchar(200)"_s},
        {u"CAT_PERIODICIDAD"_s, u"C_PERIODICIDAD varchar(20); DESCRIPCION varchar(200)"_s},
        {u"CAT_MESES"_s, u"C_MESES varchar(20); DESCRIPCION varchar(200)"_s},
        {u"CAT_OBJETOIMP"_s, u"C_OBJETOIMP varchar(20); DESCRIPCION varchar(200)"_s},
        {u"INFORMACIONGLOBAL"_s,
         u"Sucursal varchar(20); Serie varchar(20); Folio int; Periodicidad varchar(50); Meses varchar(50); "
         "Año varchar(4); Que char(1); Quien varchar(15); Cuando datetime; Donde varchar(15)"_s},
        {u"Totales_pagos"_s,
         u"Serie varchar(50); Folio int; Total_retenciones_iva decimal(18, 2); Total_retenciones_isr "
         u"decimal(18, 2); "
         "Total_retenciones_ieps decimal(18, 2); Total_traslado_base_iva16 decimal(18, 2); "
         "Total_traslado_iva16 decimal(18, 2); Total_traslado_base_iva8 decimal(18, 2); "
         "Total_traslado_iva8 decimal(18, 2); Total_traslado_base_iva0 decimal(18, 2); "
         "Total_traslado_iva0 decimal(18, 2); Total_traslado_base_iva_exento decimal(18, 2); "
         "Monto_total_pagos decimal(18, 2); Que varchar(1); Quien varchar(20); Cuando datetime; Donde varchar(20)"_s},
        {u"Impuestos_pagos_dr"_s,
         u"Serie varchar(50); Folio int; Tipo_impuesto varchar(30); Base decimal(18, 6); Impuesto "
         u"varchar(30); "
         "Tipo_factor varchar(30); Tasa_ocuota decimal(18, 6); Importe decimal(18, 6); Control_rp int; "
         "Partida_dr int; Partida_impuesto int"_s},
        {u"Temp_Impuestos_pagos_dr"_s,
         u"Tipo_impuesto varchar(30); Base decimal(18, 6); Impuesto varchar(30); Tipo_factor varchar(30); "
         "Tasa_ocuota decimal(18, 6); Importe decimal(18, 6); Control_rp int; Partida_dr int; "
         "Partida_impuesto int; FOLIO_Temp int; QUIEN varchar(20)"_s},
        {u"Impuestos_retencionesp"_s,
         u"Serie varchar(50); Folio int; Partida_rp int; Partida int; Impuestop varchar(10); "
         "Importep decimal(18, 6)"_s},
        {u"Impuestos_trasladosp"_s,
         u"Serie varchar(50); Folio int; Partida_rp int; Partida int; Basep decimal(18, 6); "
         "Tipofactorp varchar(20); Impuestop varchar(50); Tasaocuotap decimal(18, 6); Importep decimal(18, 6)"_s},
    };
    for (const auto &[tabla, columnas] : tablas) {
        // Each expected string is a ";"-separated list of "name type" pairs, which
        // EsperadasDeclaradas turns into the same form that ColumnasDeclaradasDe reads back.
        QCOMPARE(ColumnasDeclaradasDe(tabla), EsperadasDeclaradas(columnas));
        // Freshly created tables must hold no rows.
        QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM "_s + tabla), 0);
    }

    // Columns that ActualizarCamposCFDI40 adds to tables that already exist, with their declared
    // types. The loops below add 15 header entries and 5 line entries, so 30 are checked in all.
    QList<QPair<QString, QString>> agregadas = {
        {u"VARSIS.Denominacion"_s, u"varchar(300)"_s},
        {u"VARSIS.FacAtrAdquirente"_s, u"varchar(10)"_s},
        {u"CAT_USOCFDI.C_REGIMENFISCALRECEPTOR"_s, u"varchar(200)"_s},
        {u"CLIENTES.RegimenFiscalReceptor"_s, u"varchar(20)"_s},
        {u"ARTICULOS.ObjetoImp"_s, u"varchar(20)"_s},
        {u"RECEPCION_PAGOS.PARTIDA"_s, u"int"_s},
        {u"RECEPCION_PAGOS.CONTROL_RP"_s, u"int"_s},
        {u"PAGOS_DETDR.CONTROL_RP"_s, u"int"_s},
        {u"PAGOS_DETDR.EQUIVALENCIA_DR"_s, u"decimal(18,6)"_s},
        {u"PAGOS_DETDR.OBJETO_IMP_DR"_s, u"varchar(10)"_s},
    };
    // Five header tables times three columns gives fifteen varchar(20) columns.
    for (const char *encabezado : {"FACTURAS", "NOTASCRED", "NOTASCARGO", "NOTASDESC", "PAGOS_FAC"})
        for (const char *columna : {"VersionCFDI", "RegimenFiscalReceptor", "Exportacion"})
            agregadas.append({QLatin1String(encabezado) + u'.' + QLatin1String(columna), u"varchar(20)"_s});
    // Each line table gets ObjetoImp; ARTICULOS.ObjetoImp is already in the list above.
    for (const char *linea : {"DETFAC", "DETNCRED", "DETNDESC", "DETNCARGO", "DETPAGOS_FAC"})
        agregadas.append({QLatin1String(linea) + u".ObjetoImp"_s, u"varchar(20)"_s});
    for (const auto &[columna, tipo] : std::as_const(agregadas)) {
        const QStringList partes = columna.split(u'.');
        // TipoDe returns the declared type of one column; QVERIFY2 puts the column's name in the
        // failure text.
        QVERIFY2(TipoDe(partes.at(0), partes.at(1)) == tipo, qPrintable(columna));
    }

    // Tables no step creates stay missing, and cost nothing while they are.
    QVERIFY(!HayTabla(u"CLAFIEL"_s));
    // CLAFIEL and TEMP_PAGOS_DETDR only receive columns when they already exist, as the "tablas
    // que ningun paso crea" row of columnasEnBaseAntigua shows.
    QVERIFY(!HayTabla(u"TEMP_PAGOS_DETDR"_s));

    // The counter is reset so that only the second run is measured. Zero means every probe found
    // its table or column and nothing was sent.
    BloqueEsquema::ReiniciarCuenta();
    EjecutarPasos();
    QCOMPARE(BloqueEsquema::SentenciasEnviadas(), 0);
    QCOMPARE(mensajes.textos(), QStringList());
}

// Exercises the two creation steps when one of the ten tables already exists in a different
// layout, and again after one created table has been dropped.
void tst_Catalogos40::soloCreaLasTablasQueFaltan()
{
    // A table of the same name in another layout is left as it is.
    QVERIFY(CrearTablaDePrueba({u"CAT_MESES"_s, {{u"MES"_s, u"int"_s}}, {}}));
    // A row in the foreign layout, read back after the steps to show the table was not replaced.
    QVERIFY(Ejecutar(u"INSERT INTO CAT_MESES (MES) VALUES (?)"_s, {7}));

    MensajesGrabadora mensajes;
    Mod_Tablas_Catalogos_40::CrearTablasCatalogos40();
    Mod_Tablas_Catalogos_40::CrearTablasPagos20();
    // Ten tables, minus the CAT_MESES that is already there, gives 9 statements.
    QCOMPARE(BloqueEsquema::SentenciasEnviadas(), 9);
    QCOMPARE(ColumnasDeclaradasDe(u"CAT_MESES"_s), EsperadasDeclaradas(u"MES int"_s));
    QCOMPARE(ValorEntero(u"SELECT MES FROM CAT_MESES"_s), 7);

    // Dropping by the upper-case name removes the table created as Totales_pagos, so the rerun
    // sends exactly one statement.
    QVERIFY(Ejecutar(u"DROP TABLE TOTALES_PAGOS"_s));
    BloqueEsquema::ReiniciarCuenta();
    Mod_Tablas_Catalogos_40::CrearTablasCatalogos40();
    Mod_Tablas_Catalogos_40::CrearTablasPagos20();
    QCOMPARE(BloqueEsquema::SentenciasEnviadas(), 1);
    // 17 matches the number of columns declared for Totales_pagos in baseNuevaQuedaCompleta.
    QCOMPARE(ColumnasDeclaradasDe(u"TOTALES_PAGOS"_s).size(), 17);
    // The recorder has covered both runs, so neither run raised a message.
    QCOMPARE(mensajes.textos(), QStringList());
}

// Only CrearTablasPagos20 is needed here, because INFORMACIONGLOBAL is one of its tables.
void tst_Catalogos40::nombresQueEscribenLosLectores()
{
    Mod_Tablas_Catalogos_40::CrearTablasPagos20();
    using Mod_Tablas_Catalogos_40::ColumnaAnio;

    // The probe reports type and length separately: "Año varchar(4)" gives "varchar" and 4.
    const SondaColumna sonda =
        Dialecto::De(Principal()).ProbarColumna(Principal(), u"INFORMACIONGLOBAL"_s, ColumnaAnio);
    QVERIFY(sonda.existe);
    QCOMPARE(sonda.tipo, u"varchar"_s);
    QCOMPARE(sonda.longitud, 4);

    // The column name is spliced in from ColumnaAnio, never typed out, so the SQL text carries
    // exactly the stored name.
    QVERIFY(Ejecutar(u"INSERT INTO INFORMACIONGLOBAL (Sucursal, Serie, Folio, Periodicidad, Meses, "_s +
                         ColumnaAnio + u") VALUES (?, ?, ?, ?, ?, ?)"_s,
                     {u"MATRIZ"_s, u"A"_s, 15, u"01"_s, u"07"_s, u"2024"_s}));
    // The value bound with << fills the single ? placeholder.
    Consulta anio(u"SELECT "_s + ColumnaAnio + u" FROM INFORMACIONGLOBAL WHERE FOLIO = ?"_s);
    anio << 15;
    QVERIFY(anio.Ejecutar());
    QVERIFY(anio.Siguiente());
    QCOMPARE(anio.Valor(0).toString(), u"2024"_s);
    // Readers name the field in upper case.
    QCOMPARE(anio.Valor(u"AÑO"_s).toString(), u"2024"_s);

    // Neither engine folds the Ñ of a name in SQL text: why the name is kept in one place.
    Consulta mayusculas(u"SELECT AÑO FROM INFORMACIONGLOBAL"_s);
    // Ejecutar reports the failure by returning false; it is not expected to succeed on either
    // engine.
    QVERIFY(!mayusculas.Ejecutar());

    // The mixed-case tables under the upper-case names their readers write.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM TOTALES_PAGOS"_s), 0);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM IMPUESTOS_PAGOS_DR"_s), 0);
    // Counting FOLIO_TEMP also shows that the mixed-case column name resolves when written in
    // upper case.
    QCOMPARE(ValorEntero(u"SELECT COUNT(FOLIO_TEMP) FROM TEMP_IMPUESTOS_PAGOS_DR"_s), 0);
}

// Column meanings: "tablasAjenas" creates CLAFIEL and TEMP_PAGOS_DETDR first; "previas" lists
// columns added and filled with "previo" before the step; "presentes" must exist afterwards with
// the type the test's lambda gives; "ausentes" must still be missing. The rows show that
// FACTURAS.VersionCFDI decides for all five headers' VersionCFDI, and DETFAC.ObjetoImp for all the
// line tables.
void tst_Catalogos40::columnasEnBaseAntigua_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("tablasAjenas");
    QTest::addColumn<QStringList>("previas");
    QTest::addColumn<QStringList>("presentes");
    QTest::addColumn<QStringList>("ausentes");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // With FACTURAS.VersionCFDI already present, the other headers do not get VersionCFDI, yet
        // NOTASDESC still receives the other two columns.
        QTest::newRow(NombreFila(motor, "la columna sondeada ya esta"))
            << motor << false << QStringList{u"FACTURAS.VersionCFDI"_s}
            << QStringList{u"NOTASDESC.RegimenFiscalReceptor"_s, u"NOTASDESC.Exportacion"_s}
            << QStringList{u"NOTASCRED.VersionCFDI"_s, u"NOTASCARGO.VersionCFDI"_s,
                           u"NOTASDESC.VersionCFDI"_s, u"PAGOS_FAC.VersionCFDI"_s};
        // When Exportacion already exists on some headers, that stops neither the step nor the
        // addition of the column to the others, and no message is raised.
        QTest::newRow(NombreFila(motor, "otras tablas ya la tienen"))
            << motor << false << QStringList{u"NOTASCRED.Exportacion"_s, u"PAGOS_FAC.Exportacion"_s}
            << QStringList{u"FACTURAS.Exportacion"_s, u"NOTASCRED.Exportacion"_s, u"NOTASCARGO.Exportacion"_s,
                           u"NOTASDESC.Exportacion"_s, u"PAGOS_FAC.Exportacion"_s}
            << QStringList{};
        // ARTICULOS.ObjetoImp is still added even though the line tables are skipped.
        QTest::newRow(NombreFila(motor, "solo se sondea DETFAC"))
            << motor << false << QStringList{u"DETFAC.ObjetoImp"_s} << QStringList{u"ARTICULOS.ObjetoImp"_s}
            << QStringList{u"DETNCRED.ObjetoImp"_s, u"DETNDESC.ObjetoImp"_s, u"DETNCARGO.ObjetoImp"_s,
                           u"DETPAGOS_FAC.ObjetoImp"_s};
        // Once these two tables exist, they receive their columns.
        QTest::newRow(NombreFila(motor, "tablas que ningun paso crea"))
            << motor << true << QStringList{}
            << QStringList{u"CLAFIEL.TIPO_DOCUMENTO"_s, u"CLAFIEL.SUCURSAL"_s, u"CLAFIEL.CERTIFICADO"_s,
                           u"TEMP_PAGOS_DETDR.CONTROL_RP"_s, u"TEMP_PAGOS_DETDR.OBJETO_IMP_DR"_s}
            << QStringList{};
    }
}

void tst_Catalogos40::columnasEnBaseAntigua()
{
    QFETCH(bool, tablasAjenas);
    QFETCH(QStringList, previas);
    QFETCH(QStringList, presentes);
    QFETCH(QStringList, ausentes);

    // The declared types of the columns, as the schema gives them.
    const auto tipo = [](const QString &columna) {
        if (columna.endsWith(u"CONTROL_RP"))
            return u"int"_s;
        if (columna.endsWith(u"OBJETO_IMP_DR"))
            return u"varchar(10)"_s;
        return u"varchar(20)"_s;
    };

    if (tablasAjenas) {
        QVERIFY(CrearTablaDePrueba({u"CLAFIEL"_s, {{u"SERIE"_s, u"varchar(10)"_s}}, {}}));
        QVERIFY(CrearTablaDePrueba({u"TEMP_PAGOS_DETDR"_s, {{u"SERIE"_s, u"varchar(5)"_s}}, {}}));
    }
    // The rows are inserted before the step, so the step has to alter tables that already hold
    // data.
    QVERIFY(Ejecutar(u"INSERT INTO FACTURAS (SUCURSAL, SERIE, FOLIO, TOTAL) VALUES (?, ?, ?, ?)"_s,
                     {u"MATRIZ"_s, u"A"_s, 1, 116.5}));
    for (const char *encabezado : {"NOTASCRED", "NOTASCARGO", "NOTASDESC", "PAGOS_FAC"})
        QVERIFY(Ejecutar(u"INSERT INTO "_s + QLatin1String(encabezado) +
                             u" (SUCURSAL, SERIE, FOLIO) VALUES (?, ?, ?)"_s,
                         {u"MATRIZ"_s, u"N"_s, 1}));
    QVERIFY(Ejecutar(u"INSERT INTO DETFAC (SERIE, FOLIO, PARTIDA) VALUES (?, ?, ?)"_s, {u"A"_s, 1, 1}));
    for (const QString &previa : std::as_const(previas)) {
        const QStringList partes = previa.split(u'.');
        // SentenciasAgregarColumna returns a list, so an engine may need more than one statement
        // to add a single column.
        for (const QString &sql :
             Dialecto::De(Principal())
                 .SentenciasAgregarColumna(partes.at(0), {partes.at(1), u"VARCHAR(20)"_s}))
            QVERIFY(Ejecutar(sql));
        // Marks every row of the column added beforehand, so the check after the step can tell
        // whether the value survived.
        QVERIFY(Ejecutar(u"UPDATE "_s + partes.at(0) + u" SET "_s + partes.at(1) + u" = ?"_s, {u"previo"_s}));
    }

    MensajesGrabadora mensajes;
    Mod_Tablas_Catalogos_40::ActualizarCamposCFDI40();
    QCOMPARE(mensajes.textos(), QStringList());

    for (const QString &columna : std::as_const(presentes)) {
        const QStringList partes = columna.split(u'.');
        QVERIFY2(TipoDe(partes.at(0), partes.at(1)) == tipo(columna), qPrintable(columna));
    }
    for (const QString &columna : std::as_const(ausentes)) {
        const QStringList partes = columna.split(u'.');
        QVERIFY2(TipoDe(partes.at(0), partes.at(1)).isEmpty(), qPrintable(columna));
    }
    // Rows already there keep their values; a column new to them is NULL.
    QCOMPARE(
        ValorEntero(u"SELECT COUNT(*) FROM FACTURAS WHERE TOTAL = 116.5 AND RegimenFiscalReceptor IS NULL"_s),
        1);
    // A count of 1 means the step neither dropped nor rewrote the earlier column; each header
    // table holds one row.
    for (const QString &previa : std::as_const(previas)) {
        const QStringList partes = previa.split(u'.');
        QCOMPARE(
            ValorEntero(u"SELECT COUNT(*) FROM "_s + partes.at(0) + u" WHERE "_s + partes.at(1) + u" = ?"_s,
                        {u"previo"_s}),
            1);
    }
}

// With the connection closed, every probe fails. The expected texts hold only the ten tables'
// pairs of creation messages, so the column and regime steps fail without any message.
void tst_Catalogos40::sondaFallidaAvisaSoloLoSuyo()
{
    MensajesGrabadora mensajes;
    Principal().close();
    EjecutarPasos();

    QStringList esperados;
    // Ten tables, each giving a connection message followed by a creation message, makes 20 texts
    // in that order.
    for (int tabla = 0; tabla < 10; ++tabla)
        esperados << u"Ha ocurrio un Error al procesar la conexion a Base de Datos para el Create Table"_s
                  << u"Ha ocurrio un Error al procesar el Create Table"_s;
    QCOMPARE(mensajes.textos(), esperados);
    for (const MensajesGrabadora::Mensaje &m : mensajes.mensajes()) {
        QCOMPARE(m.titulo, u"ZORVATFACF"_s);
        QCOMPARE(m.icono, Mensajes::Icono::Critico);
        QCOMPARE(m.botones, Mensajes::Botones::Aceptar);
    }
    // The counter still rises on the closed connection: the steps' attempts are counted even
    // though none can succeed.
    QCOMPARE(BloqueEsquema::SentenciasEnviadas(), 10 + 36);

    // Nothing was changed behind the failed probes.
    QVERIFY(m_base.Abrir());
    QVERIFY(!HayTabla(u"CAT_EXPORTACION"_s));
    QCOMPARE(Regimenes(), QStringList{u"MATRIZ=REGIMEN"_s});
}

// With the catalogue loaded: B1's code 601 stays; B2's exact description becomes 601; B3, in lower
// case with two trailing spaces, still becomes 612; B4, B6 and MATRIZ, which match nothing, become
// empty; and B5's NULL stays NULL. An empty or missing catalogue leaves every branch as it was.
void tst_Catalogos40::regimenDeSucursales_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("catalogo");
    QTest::addColumn<QStringList>("esperados");
    const QStringList sinCambio = {u"B1=601"_s,
                                   u"B2=General de Ley Personas Morales"_s,
                                   u"B3=personas físicas con actividades empresariales y profesionales  "_s,
                                   u"B4=Régimen inventado"_s,
                                   u"B5=<NULL>"_s,
                                   u"B6=D'Alba"_s,
                                   u"MATRIZ=REGIMEN"_s};
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "catalogo cargado"))
            << motor << u"cargado"_s
            << QStringList{u"B1=601"_s, u"B2=601"_s,    u"B3=612"_s, u"B4="_s,
                           u"B5=<NULL>"_s, u"B6="_s, u"MATRIZ="_s};
        QTest::newRow(NombreFila(motor, "catalogo vacio")) << motor << u"vacio"_s << sinCambio;
        QTest::newRow(NombreFila(motor, "sin tabla de catalogo")) << motor << u"sin tabla"_s << sinCambio;
    }
}

void tst_Catalogos40::regimenDeSucursales()
{
    QFETCH(QString, catalogo);
    QFETCH(QStringList, esperados);

    // The table is created for both "vacio" and "cargado"; only "cargado" also fills it.
    if (catalogo != u"sin tabla")
        QVERIFY(CrearCatalogoRegimen());
    if (catalogo == u"cargado") {
        const QList<QPair<QString, QString>> filas = {
            {u"601"_s, u"General de Ley Personas Morales"_s},
            {u"612"_s, u"Personas Físicas con Actividades Empresariales y Profesionales"_s},
            {u"626"_s, u"Régimen Simplificado de Confianza"_s},
        };
        for (const auto &[clave, descripcion] : filas)
            QVERIFY(Ejecutar(u"INSERT INTO CAT_REGIMENFISCAL (C_REGIMENFISCAL, DESCRIPCION) VALUES (?, ?)"_s,
                             {clave, descripcion}));
    }
    // A default QVariant binds NULL for B5, and the apostrophe in B6 is passed as a bound value.
    const QList<QPair<QString, QVariant>> sucursales = {
        {u"B1"_s, u"601"_s},
        {u"B2"_s, u"General de Ley Personas Morales"_s},
        {u"B3"_s, u"personas físicas con actividades empresariales y profesionales  "_s},
        {u"B4"_s, u"Régimen inventado"_s},
        {u"B5"_s, QVariant()},
        {u"B6"_s, u"D'Alba"_s},
    };
    for (const auto &[sucursal, regimen] : sucursales)
        QVERIFY(Ejecutar(u"INSERT INTO SUCURSALES (SUCURSAL, REGIMEN) VALUES (?, ?)"_s, {sucursal, regimen}));

    MensajesGrabadora mensajes;
    Mod_Tablas_Catalogos_40::ActualizarRegimenSucursales();
    QCOMPARE(Regimenes(), esperados);
    // A second run must leave the result unchanged, including the codes and blanks written by the
    // first run.
    Mod_Tablas_Catalogos_40::ActualizarRegimenSucursales();
    QCOMPARE(Regimenes(), esperados);
    QCOMPARE(mensajes.textos(), QStringList());
}

KANTELO_PRUEBA(tst_Catalogos40)
#include "tst_Catalogos40.moc"
