/*
 * Supplies the pieces from which the CFDI 3.3 reader builds a document's tree from database rows.
 * Catalog lookups turn stored descriptions or keys into keys, backed by a per-catalog cache and a
 * batched prefetch. The text cleaner and TextosLimpios remember raw texts that older cleaner forms
 * rendered differently. Row readers load the header, the electronic data and the sealing
 * certificate, and builders add the root, issuer and related-document elements. AjustarAlSello
 * then picks the cleaner form whose tree the stored seal verifies, before the stamp is added.
 */
#include "Cfdi33.h"

#include "cfdi/cfdi40/Mod_Cadena_33.h"
#include "core/base/Formato.h"
#include "core/base/ModEstandarTexto.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/Importes.h"
#include "pki/LlaveEnMemoria.h"
#include "pki/PKI.h"
#include "pki/VARIABLESPKI.h"

#include <QSet>
#include <QSqlRecord>

#include <algorithm>
#include <array>

using ArbolCfdi::Elemento;
using ArbolCfdi::Marca;
using ComprobanteCfdi40::Fallar;
using ComprobanteCfdi40::Rechazar;
using ComprobanteCfdi40::Recortado;

namespace Cfdi33 {

namespace {

// One catalog table: its key column, its description column, and whether its rows carry a
// DECIMALES column read along with the key.
struct DefCatalogo {
    const char *tabla;
    const char *clave;
    const char *texto;
    bool conDecimales;
};

// Fixed identifiers: the only names these statements are built from.
constexpr std::array<DefCatalogo, 12> Definiciones = {{
    {"CAT_FORMAPAGO", "C_FORMAPAGO", "DESCRIPCION", false},
    {"CAT_MONEDA", "C_MONEDA", "DESCRIPCION", true},
    {"CAT_TIPODECOMPROBANTE", "C_TIPODECOMPROBANTE", "DESCRIPCION", false},
    {"CAT_METODOPAGO", "C_METODOPAGO", "DESCRIPCION", false},
    {"CAT_REGIMENFISCAL", "C_REGIMENFISCAL", "DESCRIPCION", false},
    {"CAT_PAIS", "C_PAIS", "DESCRIPCION", false},
    {"CAT_USOCFDI", "C_USOCFDI", "DESCRIPCION", false},
    {"CAT_TIPORELACION", "C_TIPORELACION", "DESCRIPCION", false},
    {"CAT_CLAVEPRODSERV", "C_CLAVEPRODSERV", "DESCRIPCION", false},
    {"CAT_CLAVEUNIDAD", "C_CLAVEUNIDAD", "NOMBRE", false},
    {"CAT_IMPUESTO", "C_IMPUESTO", "DESCRIPCION", false},
    {"CAT_TIPOCADENAPAGO", "C_TIPOCADENA", "DESCRIPCION", false},
}};
// Definiciones is indexed by the value of Catalogo. Its order must follow the enum, and the assert
// ties its size to the enum's last member.
static_assert(Definiciones.size() == size_t(Catalogo::TipoCadenaPago) + 1);

// The row whose column holds the value (the engines compare without letter
// case); a row with a key wins over one without.
bool Fila(const DefCatalogo &d, const char *columna, const QString &valor, Codigo &codigo, ErrorBD &error)
{
    // The statement is built only from Definiciones names and a column taken from the same entry;
    // the value is bound. NULL keys sort last, then keys ascend. Example: matching rows with keys
    // NULL, "B" and "A" yield "A".
    const QString clave = QLatin1String(d.clave);
    Consulta q(QStringLiteral("SELECT ") + clave +
               (d.conDecimales ? QStringLiteral(", DECIMALES") : QString()) + QStringLiteral(" FROM ") +
               QLatin1String(d.tabla) + QStringLiteral(" WHERE ") + QLatin1String(columna) +
               QStringLiteral(" = ? ORDER BY CASE WHEN ") + clave +
               QStringLiteral(" IS NULL THEN 1 ELSE 0 END, ") + clave + QStringLiteral(" LIMIT 1"));
    q.Reutilizable();
    q << valor;
    if (!q.Ejecutar())
        return Fallar(error, q);
    // No row is not an error. codigo keeps hallado false, as Buscar reset it.
    if (q.Siguiente()) {
        codigo.hallado = true;
        codigo.clave = q.Valor(0);
        if (d.conDecimales)
            codigo.decimales = q.Valor(1);
    }
    return true;
}

// Values looked up by one statement: each is two of its branches (by
// description, as a key), and the engine limits a statement's branches.
constexpr qsizetype ValoresPorSentencia = 40;

// The acute accent and the right single quotation mark: the two characters whose cleaned form
// changed between cleaner forms.
constexpr QChar Acento(0x00B4);
constexpr QChar Comilla(0x2019);

// The child indices from desde to buscado. The element a writer just added
// to is its parent's last child at every level: looked for there first.
bool Camino(const Elemento &desde, const Elemento *buscado, QList<qsizetype> &camino)
{
    // Depth first, from each level's last child. Every index pushed is popped on a miss, so camino
    // holds exactly the path when the result is true and is unchanged when it is false.
    if (&desde == buscado)
        return true;
    for (qsizetype i = desde.hijos.size() - 1; i >= 0; --i) {
        camino.append(i);
        if (Camino(desde.hijos.at(i), buscado, camino))
            return true;
        camino.removeLast();
    }
    return false;
}

bool Verifica(const PKI::Certificado &certificado, const Elemento &raiz, const QByteArray &firma)
{
    // The signature is checked over the UTF-8 bytes of the tree's original string, with SHA-256.
    return certificado.VerificarFirma(ArbolCfdi::CadenaOriginal(raiz).toUtf8(), firma, PKI::Resumen::Sha256);
}

// "#…#0.000000": optional digits, one digit, six decimals.
bool SeisDecimales(const QString &patron)
{
    // Examples: "###0.000000" passes, and "0.000000" passes with no leading #; "#,##0.000000"
    // fails on the comma, and "#0.00" fails the ending.
    constexpr QLatin1StringView Final("0.000000");
    if (!patron.endsWith(Final))
        return false;
    for (qsizetype i = 0; i < patron.size() - Final.size(); ++i)
        if (patron.at(i) != u'#')
            return false;
    return true;
}

} // namespace

QString Limpiar(const QString &crudo, Limpiador limpiador, bool dosApostrofes, bool escapeSql)
{
    QString t = crudo;
    // Apostrophes are doubled only for the SQL-escaped cleaner and only when asked, reproducing
    // text that went through SQL quoting: "O'Neil" becomes "O''Neil".
    if (escapeSql && limpiador == Limpiador::TextoEscapadoSql)
        t.replace(u'\'', QStringLiteral("''"));
    // While the text is cleaned each "´" and "’" is a private-use character
    // the text lacks, which no cleaner touches; it becomes the two
    // apostrophes afterwards, so that a cleaner that drops apostrophes
    // keeps these.
    QChar marca;
    if (dosApostrofes && (t.contains(Acento) || t.contains(Comilla))) {
        // Takes the first code point from U+E000 up that the text does not contain, so the marker
        // never collides with the text's own characters.
        char16_t u = 0xE000;
        while (u < 0xF8FF && t.contains(QChar(u)))
            ++u;
        marca = QChar(u);
        // Both characters map to the same marker, so each one comes out as two apostrophes after
        // cleaning.
        t.replace(Acento, marca).replace(Comilla, marca);
    }
    QString limpio;
    switch (limpiador) {
    case Limpiador::Rfc:
        limpio = ModEstandar::SinBlancosAlrededor(Mod_Cadena_33::NormalizarValorCadena(t).toUpper());
        break;
    case Limpiador::TextoConEnie:
        limpio = ModEstandar::SinBlancosAlrededor(ModEstandar::NormalizarTextoConEnie(t));
        break;
    case Limpiador::Texto:
    case Limpiador::TextoEscapadoSql:
        limpio = ModEstandar::SinBlancosAlrededor(ModEstandar::NormalizarTexto(t));
        break;
    }
    // marca stays null when no marker was used, and then nothing is replaced.
    if (!marca.isNull())
        limpio.replace(marca, QStringLiteral("''"));
    return limpio;
}

void TextosLimpios::Agregar(Elemento &e, const QString &atributo, const QVariant &crudo, Limpiador limpiador,
                            Marca marca)
{
    const QString texto = crudo.toString();
    // The tree always gets the form Limpiar gives with its default flags. The raw text is kept
    // only so older forms can be rebuilt later.
    e.Agregar(atributo, Limpiar(texto, limpiador), marca);
    // Most texts read the same in every form: nothing to keep.
    const bool escapable = limpiador == Limpiador::TextoEscapadoSql;
    // Only texts holding ´ or ’, or an apostrophe under the SQL-escaped cleaner, can read
    // differently in another form, so only those are recorded.
    if (std::none_of(texto.cbegin(), texto.cend(), [escapable](QChar ch) {
            return ch == Acento || ch == Comilla || (escapable && ch == u'\'');
        }))
        return;
    Texto t;
    // The element is recorded by its index path from m_raiz instead of by pointer, so the path
    // still finds it in a copy of the tree. e must already be part of that tree.
    const bool enArbol = Camino(*m_raiz, &e, t.camino);
    Q_ASSERT(enArbol);
    if (!enArbol)
        return;
    t.atributo = atributo;
    t.crudo = texto;
    t.limpiador = limpiador;
    m_textos.append(std::move(t));
}

void TextosLimpios::AgregarSi(bool escrito, Elemento &e, const QString &atributo, const QVariant &crudo,
                              Limpiador limpiador)
{
    // Records the text only when the attribute was written, marked optional.
    if (escrito)
        Agregar(e, atributo, crudo, limpiador, Marca::Opcional);
}

bool TextosLimpios::Aplicar(Elemento &copia, bool dosApostrofes, bool escapeSql) const
{
    bool cambia = false;
    for (const Texto &t : m_textos) {
        // Only the elements on the way are copied: the rest stays shared.
        Elemento *e = &copia;
        for (const qsizetype i : t.camino)
            e = &e->hijos[i];
        // The older form is rebuilt from the raw text with the given flags, then reduced to
        // characters XML allows.
        const QString valor =
            ArbolCfdi::SoloCaracteresXml(Limpiar(t.crudo, t.limpiador, dosApostrofes, escapeSql));
        for (ArbolCfdi::Atributo &a : e->atributos)
            if (a.nombre == t.atributo && a.valor != valor) {
                a.valor = valor;
                cambia = true;
            }
    }
    return cambia;
}

QString Codigo::Clave(const QString &siNulo) const
{
    // Not found gives empty. Found with a NULL key gives siNulo. Otherwise the key comes back
    // trimmed.
    if (!hallado)
        return {};
    return clave.isNull() ? siNulo : ModEstandar::SinBlancosAlrededor(clave.toString());
}

bool Catalogos::Buscar(Catalogo catalogo, const QVariant &valor, Codigo &codigo, ErrorBD &error)
{
    // Reset first, so a blank value or a failed query never leaves a stale code.
    codigo = {};
    const QString texto = ModEstandar::SinBlancosAlrededor(valor.toString());
    if (texto.isEmpty())
        return true;
    // The cache is per catalog, keyed by the trimmed text. Misses are cached too, with hallado
    // false, so each value is queried at most once.
    QHash<QString, Codigo> &vistos = m_vistos.at(size_t(catalogo));
    const auto it = vistos.constFind(texto);
    if (it != vistos.cend()) {
        codigo = *it;
        return true;
    }
    const DefCatalogo &d = Definiciones.at(size_t(catalogo));
    // Older documents keep the description; a value that is itself a key
    // is taken as that key.
    if (!Fila(d, d.texto, texto, codigo, error) ||
        (!codigo.hallado && !Fila(d, d.clave, texto, codigo, error)))
        return false;
    vistos.insert(texto, codigo);
    return true;
}

bool Catalogos::Anticipar(const QList<std::pair<Catalogo, QVariant>> &valores, ErrorBD &error)
{
    QList<std::pair<Catalogo, QString>> faltan;
    std::array<QSet<QString>, Definiciones.size()> pedidas;
    for (const auto &[catalogo, valor] : valores) {
        const QString texto = ModEstandar::SinBlancosAlrededor(valor.toString());
        // Blank values, cached values and repeats in this call are skipped, so each distinct value
        // is asked for once.
        if (texto.isEmpty() || m_vistos.at(size_t(catalogo)).contains(texto) ||
            pedidas.at(size_t(catalogo)).contains(texto))
            continue;
        pedidas.at(size_t(catalogo)).insert(texto);
        faltan.append({catalogo, texto});
    }
    // Batches of 40 values, each giving two branches. Example: 95 values make statements of 40, 40
    // and 15 values, that is 80, 80 and 30 branches.
    for (qsizetype desde = 0; desde < faltan.size(); desde += ValoresPorSentencia) {
        const qsizetype hasta = std::min(faltan.size(), desde + ValoresPorSentencia);
        // Each value twice: by its description (0), then as a key (1), as
        // Buscar asks. The smallest key is the row Buscar takes (one with a
        // key before one without) and the count tells a row without a key
        // from no row, with nothing for the engine to sort; a currency's
        // decimals are its row's, so its branch takes that row itself.
        QStringList ramas;
        for (qsizetype i = desde; i < hasta; ++i) {
            const DefCatalogo &d = Definiciones.at(size_t(faltan.at(i).first));
            const QString clave = QLatin1String(d.clave);
            for (const int como : {0, 1}) {
                const QString donde = QStringLiteral(" FROM ") + QLatin1String(d.tabla) +
                                      QStringLiteral(" WHERE ") +
                                      QLatin1String(como == 0 ? d.texto : d.clave) + QStringLiteral(" = ?");
                // A currency branch wraps a sorted LIMIT 1 subquery in a derived table, aliased R
                // plus the branch count, and reports a count of 1. Other branches use MIN and
                // COUNT(*): MIN skips NULL keys, so a row with a key wins, and the aggregate
                // returns one row even when nothing matches.
                if (d.conDecimales)
                    ramas << QStringLiteral("SELECT N, COMO, K, 1, D FROM (SELECT ") +
                                 QString::number(i - desde) + QStringLiteral(" AS N, ") +
                                 QString::number(como) + QStringLiteral(" AS COMO, ") + clave +
                                 QStringLiteral(" AS K, DECIMALES AS D") + donde +
                                 QStringLiteral(" ORDER BY CASE WHEN ") + clave +
                                 QStringLiteral(" IS NULL THEN 1 ELSE 0 END, ") + clave +
                                 QStringLiteral(" LIMIT 1) R") + QString::number(ramas.size());
                else
                    ramas << QStringLiteral("SELECT ") + QString::number(i - desde) + QStringLiteral(", ") +
                                 QString::number(como) + QStringLiteral(", MIN(") + clave +
                                 QStringLiteral("), COUNT(*), CAST(NULL AS INTEGER)") + donde;
            }
        }
        Consulta q(ramas.join(QStringLiteral(" UNION ALL ")));
        q.Reutilizable();
        // Each value is bound twice, in the order of its two branches.
        for (qsizetype i = desde; i < hasta; ++i)
            q << faltan.at(i).second << faltan.at(i).second;
        if (!q.Ejecutar())
            return Fallar(error, q);
        // One pair of slots per value: by description and as a key. A result row is used only when
        // its index and way are in range and it counted at least one match, so a COUNT(*) of 0
        // counts as no row.
        QList<std::array<Codigo, 2>> hallados(hasta - desde);
        while (q.Siguiente()) {
            const qsizetype i = q.Valor(0).toLongLong();
            const int como = q.Valor(1).toInt();
            if (i < 0 || i >= hallados.size() || (como != 0 && como != 1) || q.Valor(3).toLongLong() < 1)
                continue;
            Codigo &codigo = hallados[i][size_t(como)];
            codigo.hallado = true;
            codigo.clave = q.Valor(2);
            if (Definiciones.at(size_t(faltan.at(desde + i).first)).conDecimales)
                codigo.decimales = q.Valor(4);
        }
        for (qsizetype i = desde; i < hasta; ++i) {
            const auto &[catalogo, texto] = faltan.at(i);
            // A value that is itself a key counts only when no description is it.
            const auto &[porTexto, comoClave] = hallados.at(i - desde);
            // A description match wins. Otherwise the key match is cached, or an unfound Codigo,
            // so later Buscar calls answer every prefetched value from the cache.
            m_vistos.at(size_t(catalogo)).insert(texto, porTexto.hallado ? porTexto : comoClave);
        }
    }
    return true;
}

bool Catalogos::Requerida(Catalogo catalogo, const QVariant &valor, const QString &siNulo, const QString &que,
                          QString &clave, ErrorBD &error)
{
    Codigo codigo;
    if (!Buscar(catalogo, valor, codigo, error))
        return false;
    clave = codigo.Clave(siNulo);
    // Empty when the value is not found, or when the row's key is NULL and siNulo is empty.
    if (clave.isEmpty())
        return Rechazar(error, QStringLiteral("no se encontró la clave del SAT ") + que +
                                   QStringLiteral(" \"") + valor.toString() + u'"');
    return true;
}

bool Moneda(Catalogos &catalogos, const QVariant &valor, QString &clave, QString &patron, ErrorBD &error)
{
    Codigo codigo;
    if (!catalogos.Buscar(Catalogo::Moneda, valor, codigo, error))
        return false;
    // A currency row with a NULL key is taken as MXN with two decimals.
    if (codigo.hallado && codigo.clave.isNull()) {
        clave = QStringLiteral("MXN");
        patron = QStringLiteral("#################0.00");
        return true;
    }
    clave = codigo.Clave(QString());
    if (clave.isEmpty())
        return Rechazar(error, QStringLiteral("no se encontró la clave del SAT de la moneda \"") +
                                   valor.toString() + u'"');
    if (codigo.decimales.isNull())
        return Rechazar(error, QStringLiteral("la moneda ") + clave +
                                   QStringLiteral(" no tiene decimales en el catálogo"));
    // Example: decimals 2 gives "#################0.00"; decimals 0 gives no decimal point.
    const int decimales = codigo.decimales.toInt();
    patron = QStringLiteral("#################0");
    if (decimales > 0)
        patron += u'.' + QString(decimales, u'0');
    return true;
}

QString Numero(const QVariant &v, const QString &patron)
{
    // Amounts are read at six decimals. Other scales, or other patterns, go through Formato.
    const Decimal d = ModEstandar::LeerImporte(v, 6);
    // An amount read at six decimals under a six-decimal pattern shows as
    // its own text ("#…0.000000" neither rounds nor groups it): the pattern
    // need not be read again for each of a document's hundreds of amounts.
    if (d.Valido() && d.Escala() == 6 && SeisDecimales(patron))
        return d.Texto();
    return Formato(d, patron);
}

bool Filas(const QString &sql, const QVariantList &valores, int columnas, QList<QVariantList> &filas,
           ErrorBD &error)
{
    filas.clear();
    Consulta q(sql);
    q.Reutilizable();
    for (const QVariant &v : valores)
        q << v;
    q.NumerosExactos();
    if (!q.Ejecutar())
        return Fallar(error, q);
    // columnas of zero or less takes every column the statement returns.
    const int n = columnas > 0 ? columnas : q.query().record().count();
    while (q.Siguiente()) {
        QVariantList fila;
        fila.reserve(n);
        for (int i = 0; i < n; ++i)
            fila.append(q.Valor(i));
        filas.append(fila);
    }
    return true;
}

bool LeerEncabezado(const QString &serie, int folio, const QString &columnas, ComprobanteCfdi40::Lectura &lectura,
                    QVariantList &fila, ErrorBD &error)
{
    // The series' declaration decides which header table is read. An undeclared series fails
    // before any query.
    if (!ComprobanteCfdi40::SerieDeclarada(serie, lectura.tipo, error))
        return false;
    QList<QVariantList> filas;
    if (!Filas(QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM ") + lectura.tipo.tablaDocumento +
                   QStringLiteral(" WHERE SERIE = ? AND FOLIO = ?"),
               {serie, folio}, -1, filas, error))
        return false;
    const QString documento = serie + QString::number(folio);
    if (filas.isEmpty())
        return Rechazar(error, QStringLiteral("No existe el documento ") + documento);
    fila = filas.first();
    // The second column of the caller's list must be the date. A NULL there refuses the document.
    if (fila.at(1).isNull())
        return Rechazar(error,
                        QStringLiteral("El documento ") + documento + QStringLiteral(" no tiene fecha"));
    return true;
}

bool LeerDocumento(const QString &serie, int folio, const QString &columnas,
                   ComprobanteCfdi40::Lectura &lectura, QVariantList &fila,
                   ComprobanteCfdi40::Electronicos &e, std::shared_ptr<const PKI::Certificado> &certificado,
                   ErrorBD &error)
{
    // The reads run in this order because the certificate is looked up by the number the
    // electronic data stores.
    if (!LeerEncabezado(serie, folio, columnas, lectura, fila, error) || !LeerElectronicos(serie, folio, e, error) ||
        !CertificadoDelSello(serie, e.noCertificado, certificado, error))
        return false;
    // The seal, UUID and certificate number are copied into lectura only after all three reads
    // succeed.
    lectura.sello = e.sello;
    lectura.uuid = e.uuid;
    lectura.noCertificado = e.noCertificado;
    return true;
}

bool LeerElectronicos(const QString &serie, int folio, ComprobanteCfdi40::Electronicos &e, ErrorBD &error)
{
    Consulta q(QStringLiteral("SELECT COALESCE(SELLO, ''), COALESCE(NOCERTIFICADO, ''), COALESCE(UUID, ''), "
                              "TIMBRADO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"));
    q.Reutilizable();
    q << serie << folio;
    if (!q.Ejecutar())
        return Fallar(error, q);
    // A missing row is refused. A row with NULLs gives empty strings: the first three through
    // COALESCE, TIMBRADO through toString.
    if (!q.Siguiente())
        return Rechazar(error,
                        QStringLiteral("el documento no tiene sello ni número de certificado guardados"));
    e.sello = q.Valor(0).toString();
    e.noCertificado = ModEstandar::SinBlancosAlrededor(q.Valor(1).toString());
    e.uuid = ModEstandar::SinBlancosAlrededor(q.Valor(2).toString());
    e.timbrado = q.Valor(3).toString();
    return true;
}

bool CertificadoDelSello(const QString &serie, const QString &noCertificado,
                         std::shared_ptr<const PKI::Certificado> &certificado, ErrorBD &error)
{
    certificado.reset();
    // The first file that holds the certificate of that number; a name
    // leaving the data folder stops the search, to be refused.
    QString fuera;
    // Returns true to stop the search: either on a name outside the data folder, recorded in
    // fuera, or on a match. Blank names are skipped.
    const auto buscar = [&](const QStringList &archivos) {
        for (const QString &archivo : archivos) {
            if (ModEstandar::SinBlancosAlrededor(archivo).isEmpty())
                continue;
            // Certificates are files of the data folder, never found elsewhere.
            if (!SeriesDocumentos::NombreDentroDeCarpeta(archivo)) {
                fuera = archivo;
                return true;
            }
            auto leido = LlaveEnMemoria::LlavePublica(VARIABLESPKI::RutaArchivo(archivo));
            // An unreadable file, or an empty certificate number, never matches.
            if (leido && !noCertificado.isEmpty() && leido->NumeroCertificado() == noCertificado) {
                certificado = std::move(leido);
                return true;
            }
        }
        return false;
    };
    const auto hallado = [&] {
        // True unless the search stopped on an outside name, which becomes the refusal.
        return fuera.isEmpty() || Rechazar(error, QStringLiteral("el certificado \"") + fuera +
                                                      QStringLiteral("\" no es un archivo de la carpeta de datos"));
    };
    // A certificate's number is the authority's serial: a series' file and
    // VARSIS's that carry it are the same certificate. VARSIS's, the one
    // today's seals read, is tried first; the series' table is looked at
    // only when that is not the certificate.
    QStringList deVarsis;
    Consulta v(QStringLiteral("SELECT ARCHCERTIFICADO FROM VARSIS WHERE ARCHCERTIFICADO IS NOT NULL "
                              "ORDER BY ARCHCERTIFICADO"));
    v.Reutilizable();
    if (!v.Ejecutar())
        return Fallar(error, v);
    while (v.Siguiente())
        deVarsis << v.Valor(0).toString();
    if (buscar(deVarsis))
        return hallado();

    QStringList deSerie;
    QSqlDatabase db = ModEstandar::ConexionPrincipal();
    // A table of the series' certificates that some installations keep; it
    // may be missing, or lack the certificate's column.
    const SondaColumna sonda =
        Dialecto::De(db).ProbarColumna(db, QStringLiteral("CLAFIEL"), QStringLiteral("ARCHIVOCER"));
    // A failed probe is an error. A missing table or column only leaves deSerie empty.
    if (!sonda.ok) {
        error = sonda.error;
        return false;
    }
    if (sonda.existe) {
        Consulta q(QStringLiteral("SELECT ARCHIVOCER FROM CLAFIEL WHERE SERIE = ? AND ARCHIVOCER IS NOT NULL "
                                  "ORDER BY ARCHIVOCER"));
        q << ModEstandar::SinBlancosAlrededor(serie);
        if (!q.Ejecutar())
            return Fallar(error, q);
        while (q.Siguiente())
            deSerie << q.Valor(0).toString();
    }
    if (buscar(deSerie))
        return hallado();
    // The message lists the series' files first, then VARSIS's, or "ninguno" when there are none.
    const QStringList archivos = deSerie + deVarsis;
    return Rechazar(
        error, QStringLiteral("no está el archivo del certificado ") + noCertificado +
                   QStringLiteral(" con que se selló el documento (se buscó en ") +
                   (archivos.isEmpty() ? QStringLiteral("ninguno") : archivos.join(QStringLiteral(", "))) +
                   u')');
}

void Raiz(Elemento &c, bool conPagos, const QVariant &serie, int folio, const QVariant &fecha,
          const QString &sello)
{
    c.nombre = QStringLiteral("cfdi:Comprobante");
    c.cierreAparte = true;
    c.Agregar(QStringLiteral("xmlns:cfdi"), NsCfdi, Marca::Ninguna);
    c.Agregar(QStringLiteral("xmlns:xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"),
              Marca::Ninguna);
    QString ubicacion = NsCfdi + QStringLiteral(" http://www.sat.gob.mx/sitio_internet/cfd/3/cfdv33.xsd");
    // With payments, the Pagos 1.0 namespace is declared and its schema joins the location list.
    if (conPagos) {
        c.Agregar(QStringLiteral("xmlns:pago10"), QStringLiteral("http://www.sat.gob.mx/Pagos"),
                  Marca::Ninguna);
        ubicacion += QStringLiteral(" http://www.sat.gob.mx/Pagos "
                                    "http://www.sat.gob.mx/sitio_internet/cfd/Pagos/Pagos10.xsd");
    }
    c.Agregar(QStringLiteral("xsi:schemaLocation"), ubicacion, Marca::Ninguna);
    c.Agregar(QStringLiteral("Version"), QStringLiteral("3.3"));
    const QString serieRecortada = Recortado(serie);
    // Serie is omitted when blank after trimming. Folio is always written, marked optional.
    c.AgregarSi(!serieRecortada.isEmpty(), QStringLiteral("Serie"), serieRecortada);
    c.Agregar(QStringLiteral("Folio"), QString::number(folio), Marca::Opcional);
    c.Agregar(QStringLiteral("Fecha"), ComprobanteCfdi40::TextoFecha(fecha));
    c.Agregar(QStringLiteral("Sello"), sello, Marca::Ninguna);
}

bool Emisor(Elemento &c, const QString &regimen, TextosLimpios &textos, ErrorBD &error)
{
    // The issuer comes from the first VARSIS row by RFC. A table with no rows is refused.
    Consulta q(QStringLiteral(
        "SELECT COALESCE(RFC, ''), COALESCE(CONTRIBUYENTE, '') FROM VARSIS ORDER BY RFC LIMIT 1"));
    q.Reutilizable();
    if (!q.Ejecutar())
        return Fallar(error, q);
    if (!q.Siguiente())
        return Rechazar(error, QStringLiteral("No están los datos del emisor"));
    Elemento &emisor = c.Hijo(QStringLiteral("cfdi:Emisor"), QStringLiteral("\t"));
    emisor.Agregar(QStringLiteral("Rfc"), Recortado(q.Valor(0)));
    // Nombre goes through TextosLimpios, so its older cleaned forms can later be tried against the
    // seal.
    textos.Agregar(emisor, QStringLiteral("Nombre"), q.Valor(1), Limpiador::TextoEscapadoSql,
                   Marca::Opcional);
    emisor.Agregar(QStringLiteral("RegimenFiscal"), regimen);
    return true;
}

bool Relacionados(const QString &serie, int folio, Catalogos &catalogos, Elemento &c, ErrorBD &error)
{
    // The group's type is the first row's: the same on both engines.
    const Dialecto &dialecto = Dialecto::De(ModEstandar::ConexionPrincipal());
    Consulta r(QStringLiteral("SELECT COALESCE(TIPORELACION, ''), COALESCE(UUID, '') FROM COMP_RELACIONADOS "
                              "WHERE SERIE = ? AND FOLIO = ? ORDER BY ") +
               dialecto.OrdenTexto(QStringLiteral("COALESCE(TIPORELACION, '')")) + QStringLiteral(", ") +
               dialecto.OrdenTexto(QStringLiteral("COALESCE(UUID, '')")));
    r.Reutilizable();
    r << serie << folio;
    if (!r.Ejecutar())
        return Fallar(error, r);
    QString tipo;
    QStringList uuids;
    while (r.Siguiente()) {
        // The group type is taken from the first row. Rows of other types still add their UUIDs to
        // the same group.
        if (uuids.isEmpty())
            tipo = r.Valor(0).toString();
        uuids << Recortado(r.Valor(1));
    }
    // No related rows: nothing is added and the catalog is not consulted.
    if (uuids.isEmpty())
        return true;
    QString clave;
    if (!catalogos.Requerida(Catalogo::TipoRelacion, tipo, QString(), QStringLiteral("del tipo de relación"),
                             clave, error))
        return false;
    // CFDI 3.3 holds one group: every related document goes under one type.
    Elemento &g = c.Hijo(QStringLiteral("cfdi:CfdiRelacionados"), QStringLiteral("\t "));
    g.sangriaCierre = QStringLiteral("\t");
    g.Agregar(QStringLiteral("TipoRelacion"), clave);
    // The UUIDs are sorted again here with QString ordering, whatever order the engine returned.
    std::sort(uuids.begin(), uuids.end());
    for (const QString &u : uuids)
        g.Hijo(QStringLiteral("cfdi:CfdiRelacionado"), QStringLiteral("\t\t "))
            .Agregar(QStringLiteral("UUID"), u);
    return true;
}

bool AjustarAlSello(ComprobanteCfdi40::Lectura &lectura, const TextosLimpios &textos,
                    const PKI::Certificado &certificado, const QString &timbrado, ErrorBD &error)
{
    // With no stored seal the tree is left as read. With a seal, the current form is verified
    // first.
    if (!lectura.sello.isEmpty()) {
        const QByteArray firma = QByteArray::fromBase64(lectura.sello.toLatin1());
        if (!Verifica(certificado, lectura.raiz, firma)) {
            // The file must carry what was sealed: the document as each older
            // form of the cleaner gave it, the one that verifies.
            bool sellado = false;
            // The forms are tried in this order: no doubled apostrophes with SQL escaping, then
            // doubled with SQL escaping, then doubled without it. The first copy that changes and
            // verifies replaces the root.
            for (const auto &[dosApostrofes, escapeSql] :
                 {std::pair{false, true}, {true, true}, {true, false}}) {
                Elemento copia = lectura.raiz;
                // A copy identical to the current tree is not verified again, because that tree
                // already failed.
                if (textos.Aplicar(copia, dosApostrofes, escapeSql) && Verifica(certificado, copia, firma)) {
                    lectura.raiz = std::move(copia);
                    sellado = true;
                    break;
                }
            }
            if (!sellado)
                return Rechazar(error,
                                QStringLiteral("el sello guardado no corresponde a los datos del documento, "
                                               "que cambiaron después de sellarlo"));
        }
    }
    // The stamp is added only when a UUID is stored, and only after the tree is settled, so the
    // seal check never sees it.
    if (!lectura.uuid.isEmpty())
        ComprobanteCfdi40::Timbrar(lectura, timbrado);
    return true;
}

} // namespace Cfdi33
