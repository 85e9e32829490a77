/*
 * Imports a catalog from an Excel workbook into its CAT_ table. Importar checks the file and opens
 * the workbook. It then requires each required sheet, the table, every table column among the
 * names libro.Columnas() gives, and a catalog definition. After those checks it calls LeerHojas,
 * which fills instancia.estado.renglones with one value per definition column, and then Escribir.
 * Escribir converts and checks every row, drops repeats and replaces the table's rows in one
 * transaction. instancia.estado.resultado is shared by these steps: each failure sets it to 0 and
 * each success sets it to -1. The methods at the end build an Instancia from their own catalog
 * list and sheet naming.
 */
#include "ImportacionCatalogos.h"

#include "LibroExcel.h"
#include "core/base/Decimal.h"
#include "core/base/Formato.h"
#include "core/base/Mensajes.h"
#include "core/common/ErroresBD.h"
#include "core/db/CargaMasiva.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"
#include "core/db/Sentencias.h"
#include "core/db/Transaccion.h"

#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlRecord>

#include <new>
#include <optional>

using namespace Qt::StringLiterals;

namespace ImportacionCatalogos {

namespace {

const QString TituloSistema = u"ZORVATCFDI"_s;
const QString MensajeSinRegistros = u"No Existen registros "_s;
const QString MensajeError = u"Ocurrio un error intentelo mas tarde"_s;

// Shows an information message with a single accept button.
void Avisar(const QString &texto, const QString &titulo)
{
    Mensajes::Mostrar(texto, Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar, titulo);
}

// Blanks only, as the old trimming did.
QString SinEspaciosAlRededor(const QString &texto)
{
    // Strips only U+0020, unlike QString::trimmed, which also takes tabs and line breaks. Example:
    // "  ab " becomes "ab".
    qsizetype inicio = 0;
    qsizetype fin = texto.size();
    while (inicio < fin && texto[inicio] == u' ')
        ++inicio;
    while (fin > inicio && texto[fin - 1] == u' ')
        --fin;
    return texto.mid(inicio, fin - inicio);
}

QString SinEspaciosAlFinal(const QString &texto)
{
    qsizetype fin = texto.size();
    while (fin > 0 && texto[fin - 1] == u' ')
        --fin;
    return texto.left(fin);
}

// A number cell's plain text: no grouping, "." the point.
QString TextoDe(const QVariant &celda)
{
    // QString::number ignores the locale, and FloatingPointShortest gives the fewest digits that
    // read back the same value, without an exponent. Examples: 2.5 gives "2.5", 3.0 gives "3" and
    // 1e-7 gives "0.0000001".
    if (celda.typeId() == QMetaType::Double)
        return QString::number(celda.toDouble(), 'f', QLocale::FloatingPointShortest);
    return celda.toString();
}

// Whole numbers are taken exactly, doubles go through DesdeDouble, and anything else is parsed as
// text. The result is empty when the cell does not read as a number.
std::optional<Decimal> NumeroDe(const QVariant &celda)
{
    if (celda.typeId() == QMetaType::Double)
        return Decimal::DesdeDouble(celda.toDouble(), 10);
    if (celda.typeId() == QMetaType::LongLong || celda.typeId() == QMetaType::Int)
        return Decimal(celda.toLongLong());
    return Decimal::Interpretar(celda.toString());
}

// The columns of a table, upper case, when it exists: found among the
// database's own tables without regard to case, so a typed name never
// reaches a statement.
QStringList ColumnasDeTabla(const QString &tabla)
{
    // Returns an empty list when no table matches. The first name equal to the requested one
    // ignoring case is used.
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    for (const QString &nombre : db.tables()) {
        if (nombre.compare(tabla, Qt::CaseInsensitive) != 0)
            continue;
        const QSqlRecord registro = db.record(nombre);
        QStringList columnas;
        for (int i = 0; i < registro.count(); ++i)
            columnas << registro.fieldName(i).toUpper();
        return columnas;
    }
    return {};
}

// Reads the catalog's sheets into the buffer; false after its message.
bool LeerHojas(const Instancia &instancia, const LibroExcel &libro, const Catalogo &catalogo)
{
    // Rows from every sheet of the catalog are appended in the catalog's sheet order, so the parts
    // of a split catalog end up in one list. Each row holds one value per definition column in
    // definition order, which Escribir relies on.
    int &resultado = instancia.estado.resultado;
    QList<QVariantList> &renglones = instancia.estado.renglones;
    renglones.clear();
    QStringList nombres;
    for (const Columna &columna : catalogo.columnas)
        nombres << columna.hoja;
    for (const QString &nombreHoja : catalogo.hojas) {
        const std::optional<LibroExcel::Hoja> hoja = libro.LeerHoja(nombreHoja, nombres);
        QList<int> posiciones;
        if (hoja)
            for (const Columna &columna : catalogo.columnas)
                posiciones << hoja->Columna(columna.hoja);
        // A column of the definition missing from the sheet gives position -1 and stops the
        // import.
        if (!hoja || posiciones.contains(-1)) {
            Avisar(MensajeError, catalogo.tituloError);
            resultado = 0;
            return false;
        }
        // A part without rows would leave the catalog short: it is not written.
        if (hoja->filas.isEmpty()) {
            Avisar(MensajeSinRegistros, TituloSistema);
            resultado = 0;
            return false;
        }
        renglones.reserve(renglones.size() + hoja->filas.size());
        for (const QVariantList &fila : hoja->filas) {
            QVariantList renglon;
            renglon.reserve(catalogo.columnas.size());
            for (qsizetype j = 0; j < catalogo.columnas.size(); ++j) {
                // A row shorter than the position yields an invalid QVariant.
                const QVariant celda = fila.value(posiciones[j]);
                const Columna &columna = catalogo.columnas[j];
                // An empty cell stores 0. A number under 1 is read as a fraction and multiplied by
                // 100 (0.16 becomes 16, while 16 stays 16). After RedondearPar(0) the value must
                // fit in -32768..32767.
                if (columna.trato == Trato::Porcentaje) {
                    if (!celda.isValid() || TextoDe(celda).isEmpty()) {
                        renglon << qint64(0);
                        continue;
                    }
                    std::optional<Decimal> valor = NumeroDe(celda);
                    if (valor && *valor < Decimal(1))
                        valor = *valor * Decimal(100);
                    const std::optional<qint64> entero =
                        valor ? valor->RedondearPar(0).Entero() : std::optional<qint64>();
                    if (!entero || *entero < -32768 || *entero > 32767) {
                        Avisar(MensajeError, catalogo.tituloError);
                        resultado = 0;
                        return false;
                    }
                    renglon << *entero;
                } else if (!celda.isValid()) {
                    renglon << QString(u""_s);
                } else if (columna.trato == Trato::Limpio) {
                    // Limpio cells are cleaned with LimpiarTextoCatalogo, then trimmed of spaces.
                    renglon << SinEspaciosAlRededor(Mod_Tablas_Catalogos_33::LimpiarTextoCatalogo(TextoDe(celda)));
                } else {
                    renglon << celda;
                }
            }
            renglones.append(std::move(renglon));
        }
        resultado = -1;
    }
    return true;
}

// The key in its pattern when the cell reads as a number; any other cell
// (letters, an empty text) as its text.
QString ClaveConPatron(const QVariant &celda, const QString &patron)
{
    const std::optional<Decimal> numero = NumeroDe(celda);
    return numero ? Formato(*numero, patron) : TextoDe(celda);
}

// A buffer cell as it is bound; nothing when the column cannot take it.
std::optional<QVariant> Valor(const Columna &columna, const QVariant &celda)
{
    // Texto columns store the cell's text, passed through the pattern when there is one.
    // EnteroOCero turns a blank cell into 0 and otherwise reads it as Entero. Entero rounds to 0
    // places and must give a qint64. Tasa rounds to 6 places and goes through ValorSql.
    switch (columna.tipo) {
    case Tipo::Texto:
        return QVariant(columna.patron.isEmpty() ? TextoDe(celda) : ClaveConPatron(celda, columna.patron));
    case Tipo::EnteroOCero:
        if (TextoDe(celda).trimmed().isEmpty())
            return QVariant(qint64(0));
        [[fallthrough]];
    case Tipo::Entero: {
        const std::optional<Decimal> numero = NumeroDe(celda);
        const std::optional<qint64> entero = numero ? numero->Redondear(0).Entero() : std::optional<qint64>();
        if (!entero)
            return std::nullopt;
        return QVariant(*entero);
    }
    case Tipo::Tasa: {
        const std::optional<Decimal> numero = NumeroDe(celda);
        if (!numero)
            return std::nullopt;
        return ModEstandar::ValorSql(numero->Redondear(6));
    }
    }
    return std::nullopt;
}

// What makes two rows a repeat, compared as the old database compared
// texts: letter case and trailing blanks do not count.
QString Repeticion(const QVariant &valor)
{
    // Example: "A01 " and "a01" give the same key.
    return SinEspaciosAlFinal(valor.toString()).toUpper();
}

bool Escribir(const Instancia &instancia, const Catalogo &catalogo)
{
    int &resultado = instancia.estado.resultado;
    resultado = 0;
    const QList<QVariantList> &renglones = instancia.estado.renglones;

    // Everything is converted and checked before the table is touched.
    QList<QVariantList> filas;
    filas.reserve(renglones.size());
    QSet<QString> vistas;
    // Without any search column, no row counts as a repeat.
    const bool conBusqueda = std::any_of(catalogo.columnas.begin(), catalogo.columnas.end(),
                                         [](const Columna &c) { return c.busqueda; });
    for (const QVariantList &renglon : renglones) {
        QVariantList fila;
        QStringList llave;
        for (qsizetype j = 0; j < catalogo.columnas.size(); ++j) {
            const Columna &columna = catalogo.columnas[j];
            const std::optional<QVariant> valor = Valor(columna, renglon.value(j));
            if (!valor) {
                Avisar(MensajeError, catalogo.tituloError);
                return false;
            }
            if (columna.busqueda)
                llave << Repeticion(*valor);
            fila << *valor;
        }
        if (conBusqueda) {
            // The parts are joined with U+001F so that ("AB","C") and ("A","BC") stay different.
            // The first row with a given key is kept and later ones are skipped.
            const QString clave = llave.join(QChar(0x1f));
            if (vistas.contains(clave))
                continue;
            vistas.insert(clave);
        }
        filas.append(std::move(fila));
    }

    QStringList columnas;
    for (const Columna &columna : catalogo.columnas)
        columnas << columna.tabla;
    // Both statements are built from the definition's own table and column names.
    const QString insercion = Sentencias::Insertar(catalogo.tabla, columnas);
    const QString borrado = u"DELETE FROM "_s + catalogo.tabla;

    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    // The delete, the inserts and the statistics run in order inside one transaction. The || chain
    // stops at the first failure.
    Transaccion transaccion(db);
    Consulta borrar(db, borrado);
    Consulta insertar(db, insercion);
    ErrorBD error;
    if (!transaccion.Valida()) {
        error = transaccion.Error();
    } else if (!borrar.Ejecutar() || !insertar.EjecutarFilas(filas) ||
               !CargaMasiva::Estadisticas(db, catalogo.tabla, error)) {
        // The table keeps every row it had.
        if (!error.hay())
            error = borrar.Error().hay() ? borrar.Error() : insertar.Error();
        transaccion.Deshacer();
    } else if (!transaccion.Confirmar()) {
        error = transaccion.Error();
    }
    const bool ok = !error.hay();
    // The error is stored in ErroresConexion before it is shown.
    if (!ok)
        ModEstandar::ErroresConexion() = error;
    if (!ok) {
        ModEstandar::MostrarErrorBaseDatos(nullptr, u"GuardarCatalogo"_s + catalogo.nombre, ErrorManejado::De(error));
        return false;
    }
    resultado = -1;
    return true;
}

const Catalogo *Buscar(const Instancia &instancia, const QString &nombre)
{
    // With catalogoUnico, the first definition is used whatever name was asked for.
    if (instancia.catalogoUnico)
        return instancia.catalogos.isEmpty() ? nullptr : &instancia.catalogos.first();
    for (const Catalogo &catalogo : instancia.catalogos)
        if (catalogo.nombre == nombre) // letter case counts, as it always did
            return &catalogo;
    return nullptr;
}

} // namespace

bool ExisteTabla(const QString &catalogo)
{
    // A table counts as existing only when it has columns.
    return !ColumnasDeTabla(u"CAT_"_s + catalogo.toUpper()).isEmpty();
}

bool Importar(const Instancia &instancia, const QString &archivo, const QString &catalogo)
{
    // resultado is reset first, so every early return leaves it at 0. A missing file or a
    // directory returns without a message.
    instancia.estado.resultado = 0;
    const QFileInfo info(archivo);
    if (archivo.isEmpty() || !info.exists() || info.isDir())
        return false;

    LibroExcel libro;
    if (!libro.Abrir(archivo)) {
        // When the workbook gives a reason, one readable message names it. Otherwise two messages
        // are shown.
        if (!libro.Razon().isEmpty()) {
            Avisar(LibroExcel::TextoIlegible(archivo, libro.Razon()), TituloSistema);
            return false;
        }
        Avisar(u"Ocurrio un error, no cuenta con el proveedor especificado"_s, u"Importaciòn de Documentos"_s);
        Avisar(u"No se encontro el proveedor de servicios"_s, TituloSistema);
        return false;
    }

    for (const QString &hoja : instancia.hojasRequeridas(catalogo)) {
        if (libro.IndiceHoja(hoja) < 0) {
            Avisar(u"No se encontró el Catalogo en el archivo Excel."_s, TituloSistema);
            return false;
        }
    }

    const QStringList columnasTabla = ColumnasDeTabla(u"CAT_"_s + catalogo.toUpper());
    if (columnasTabla.isEmpty()) {
        if (instancia.avisarSinTabla)
            Avisar(u"No se encontró el Catálogo en la Base de Datos."_s, TituloSistema);
        return false;
    }
    QSet<QString> enLibro;
    for (const QString &columna : libro.Columnas())
        if (!columna.trimmed().isEmpty())
            enLibro.insert(columna.trimmed().toUpper());
    // A table column missing from the workbook ends the import without a message.
    for (const QString &columna : columnasTabla)
        if (!enLibro.contains(columna))
            return false;

    const Catalogo *definicion = Buscar(instancia, catalogo);
    if (!definicion)
        return false;
    try {
        // Escribir only runs after LeerHojas has succeeded.
        return LeerHojas(instancia, libro, *definicion) && Escribir(instancia, *definicion);
    } catch (const std::bad_alloc &) {
        // What was read goes first, so that the message can be shown; the
        // table's transaction, if one had begun, was rolled back on the way out.
        instancia.estado.renglones = {};
        instancia.estado.resultado = 0;
        Avisar(MensajeError, definicion->tituloError);
        return false;
    }
}

} // namespace ImportacionCatalogos

namespace {

// Gives "c_" plus the catalog name. When the upper-cased name equals dividido, it gives numbered
// parts instead. Example: "CodigoPostal" with 2 gives "c_CodigoPostal_Parte_1" and
// "c_CodigoPostal_Parte_2".
QStringList HojaOPartes(const QString &catalogo, const QString &dividido, int partes)
{
    QStringList hojas;
    if (catalogo.toUpper() != dividido)
        return {u"c_"_s + catalogo};
    for (int i = 1; i <= partes; ++i)
        hojas << u"c_"_s + catalogo + u"_Parte_"_s + QString::number(i);
    return hojas;
}

} // namespace

QString Mod_Tablas_Catalogos_33::LimpiarTextoCatalogo(const QString &texto)
{
    // Trims spaces and removes control and stray characters. It then replaces upper-case vowels
    // with acute or grave accents, and the degree and ordinal signs, with plain letters, and
    // removes apostrophes and quote marks. Lower-case accents are kept. Example: " ÁREA
    // 'NORTE'\t" becomes "AREA NORTE".
    QString t = ImportacionCatalogos::SinEspaciosAlRededor(texto);
    for (const QChar c : {QChar(0x0D), QChar(0x09), QChar(0x0B), QChar(0x00F8), QChar(0x08), QChar(0x60), QChar(0x0A)})
        t.remove(c);
    static const QList<QPair<QChar, QChar>> vocales = {
        {u'Á', u'A'}, {u'É', u'E'}, {u'Í', u'I'}, {u'Ó', u'O'}, {u'Ú', u'U'}, {u'À', u'A'}, {u'È', u'E'},
        {u'Ì', u'I'}, {u'Ò', u'O'}, {u'Ù', u'U'}, {u'°', u'o'}, {u'ª', u'a'}, {u'º', u'o'},
    };
    for (const auto &[de, a] : vocales)
        t.replace(de, a);
    for (const QChar c : {QChar(u'\''), QChar(0x60), QChar(0x00B4), QChar(0x2019), QChar(0x201C), QChar(0x201D)})
        t.remove(c);
    // One replace pass leaves pairs behind, so it repeats: four spaces become two, then one.
    while (t.contains(u"  "_s))
        t.replace(u"  "_s, u" "_s);
    return ImportacionCatalogos::SinEspaciosAlRededor(t);
}

bool Mod_Tablas_Catalogos_33::ImportarCatalogo(const QString &archivo, const QString &catalogo)
{
    using namespace ImportacionCatalogos;
    // Uses the CFDI 3.3 catalogs, with CODIGOPOSTAL read from two parts.
    const Instancia instancia{Catalogos33(),
                              {ResultadoImportacion, RenglonesCatalogo},
                              [](const QString &c) { return HojaOPartes(c, u"CODIGOPOSTAL"_s, 2); }};
    return Importar(instancia, archivo, catalogo);
}

QString Mod_Tablas_Complemento_CE::LimpiarTextoCatalogo(const QString &texto)
{
    return Mod_Tablas_Catalogos_33::LimpiarTextoCatalogo(texto);
}

bool Mod_Tablas_Complemento_CE::ImportarCatalogoComercioExterior(const QString &archivo, const QString &catalogo)
{
    using namespace ImportacionCatalogos;
    // Uses the foreign-trade catalogs, with COLONIA read from three parts.
    const Instancia instancia{CatalogosComercioExterior(),
                              {ResultadoImportacion, RenglonesCatalogo},
                              [](const QString &c) { return HojaOPartes(c, u"COLONIA"_s, 3); },
                              true};
    return Importar(instancia, archivo, catalogo);
}

bool Mod_Pagos_33::ImportarCatalogoTipoCadenaPago(const QString &archivo, const QString &catalogo)
{
    using namespace ImportacionCatalogos;
    // Always reads the single sheet c_TipoCadenaPago, whatever catalog name is given.
    const Instancia instancia{CatalogosPagos(),
                              {ResultadoImportacion, RenglonesCatalogo},
                              [](const QString &) { return QStringList{u"c_TipoCadenaPago"_s}; },
                              true,
                              true};
    return Importar(instancia, archivo, catalogo);
}
