#include "ModImportacion.h"

#include "ImportacionCampos.h"
#include "catalogs/ReglasArticulo.h"
#include "core/base/Decimal.h"
#include "core/base/ModEstandarTexto.h"
#include "core/common/ReglaRFC.h"
#include "core/db/Importes.h"

#include <QFileInfo>
#include <QLocale>

#include <limits>

using namespace Qt::StringLiterals;

namespace ModImportacion {

namespace {

using namespace ImportacionCampos;

// A number cell through its shortest text, so 0.1 reads 0.1 and 1001 reads
// "1001", never "1001.0" or a binary tail.
QString TextoCelda(const QVariant &celda)
{
    if (celda.typeId() == QMetaType::Double)
        return QString::number(celda.toDouble(), 'f', QLocale::FloatingPointShortest);
    return celda.toString();
}

bool CeldaVacia(const QVariant &celda)
{
    if (!celda.isValid() || celda.isNull())
        return true;
    if (celda.typeId() == QMetaType::Double)
        return false;
    // A text cell is looked at in place: a workbook has millions of them.
    if (celda.typeId() == QMetaType::QString)
        return QStringView(*static_cast<const QString *>(celda.constData())).trimmed().isEmpty();
    return celda.toString().trimmed().isEmpty();
}

QString Rechazo(qint32 fila, const Campo &campo, const QString &motivo)
{
    return u"Renglón "_s + QString::number(fila) + u", "_s + campo.encabezado + u": "_s + motivo;
}

QString Citado(const QString &texto)
{
    return u'"' + texto + u'"';
}

// The cell as the column stores it, or the reason it cannot be stored.
bool ConvertirCelda(const Campo &campo, const QVariant &celda, qint32 fila, QVariant &valor, QString &error)
{
    const bool vacia = CeldaVacia(celda);
    switch (campo.tipo) {
    case Tipo::Importe:
    case Tipo::Entero: {
        Decimal numero;
        if (!vacia) {
            const std::optional<Decimal> leido = Decimal::Interpretar(TextoCelda(celda));
            if (!leido) {
                error = Rechazo(fila, campo, Citado(TextoCelda(celda)) + u" no es un número"_s);
                return false;
            }
            numero = *leido;
        }
        if (campo.tipo == Tipo::Importe) {
            valor = ModEstandar::ValorSql(numero.Redondear(EscalaImporte));
            return true;
        }
        const std::optional<qint64> entero = numero.Entero();
        if (!(numero == numero.Redondear(0)) || !entero || *entero < std::numeric_limits<qint32>::min() ||
            *entero > std::numeric_limits<qint32>::max()) {
            error = Rechazo(fila, campo, Citado(TextoCelda(celda)) + u" no es un número entero"_s);
            return false;
        }
        valor = qint32(*entero);
        return true;
    }
    case Tipo::Texto:
        break;
    }

    QString texto;
    if (vacia) {
        if (campo.regla == Regla::Codigo) {
            error = Rechazo(fila, campo, u"falta el código"_s);
            return false;
        }
        valor = campo.vacio;
        return true;
    }
    const bool numero = celda.typeId() == QMetaType::Double;
    texto = TextoCelda(celda);
    switch (campo.regla) {
    case Regla::Codigo:
        texto = texto.trimmed();
        if (!ReglasArticulo::CodigoEnLatin1(texto)) {
            error = Rechazo(fila, campo, Citado(texto) + u" tiene letras que un código no admite"_s);
            return false;
        }
        break;
    case Regla::RFC:
        texto = texto.trimmed().toUpper();
        if (!ReglaRFC::ConForma(texto)) {
            error = Rechazo(fila, campo, Citado(texto) + u" no tiene la forma de un RFC"_s);
            return false;
        }
        break;
    case Regla::CodigoPostal: {
        // Postal codes below 10000 lose their leading zero in a number cell.
        const double d = celda.toDouble();
        if (numero && d >= 0 && d < 100000 && d == qint64(d))
            texto = u"%1"_s.arg(qint64(d), 5, 10, QLatin1Char('0'));
        break;
    }
    case Regla::Ninguna:
        break;
    }
    if (campo.normalizar)
        texto = ModEstandar::NormalizarTexto(texto);
    if (campo.mayusculas)
        texto = CONVERTIRMAY(texto);
    if (campo.largo > 0 && texto.size() > campo.largo) {
        error = Rechazo(fila, campo, Citado(texto) + u" tiene más de "_s + QString::number(campo.largo) +
                                         u" caracteres"_s);
        return false;
    }
    valor = texto;
    return true;
}

} // namespace

QString Hoja(Catalogo catalogo)
{
    return catalogo == Catalogo::Articulos ? u"ARTICULOS"_s : u"CLIENTES"_s;
}

QStringList Encabezados(Catalogo catalogo)
{
    QStringList encabezados;
    for (const Campo &campo : Campos(catalogo))
        encabezados << campo.encabezado;
    return encabezados;
}

QStringList Columnas(Catalogo catalogo)
{
    QStringList columnas;
    for (const Destino &destino : Destinos(catalogo))
        columnas << destino.columna;
    return columnas;
}

QString CONVERTIRMAY(const QString &texto)
{
    // Most texts need none of it: one look at every character first.
    bool cambia = false;
    for (qsizetype i = 0; i < texto.size() && !cambia; ++i) {
        const char16_t c = texto[i].unicode();
        cambia = c == u'á' || c == u'é' || c == u'í' || c == u'ó' || c == u'ú' || c == 0xA0 ||
                 (c == u' ' && i + 1 < texto.size() && texto[i + 1] == u' ');
    }
    if (!cambia)
        return texto;
    QString limpio = texto;
    static const QString minusculas = u"áéíóú"_s;
    static const QString mayusculas = u"ÁÉÍÓÚ"_s;
    for (qsizetype i = 0; i < minusculas.size(); ++i)
        limpio.replace(minusculas[i], mayusculas[i]);
    limpio.replace(QChar(0xA0), u' ');
    for (int vuelta = 0; vuelta < 4; ++vuelta)
        limpio.replace(u"  "_s, u" "_s);
    return limpio;
}

QStringList EncabezadosFaltantes(Catalogo catalogo, const LibroExcel::Hoja &hoja)
{
    QStringList faltantes;
    for (const Campo &campo : Campos(catalogo))
        if (hoja.Columna(campo.encabezado) < 0)
            faltantes << campo.encabezado;
    return faltantes;
}

namespace {

// Appends a checked value as the store step binds it.
void Agregar(Renglones &renglones, const QVariant &valor)
{
    Renglones::Valor &v = renglones.valores.emplace_back();
    if (!valor.isValid())
        return;
    if (valor.typeId() == QMetaType::Int) {
        v.tipo = Renglones::Valor::Tipo::Entero;
        v.entero = valor.toInt();
        return;
    }
    QString texto = valor.toString();
    texto.remove(QChar::Null);
    const QByteArray bytes = texto.toUtf8();
    v.tipo = Renglones::Valor::Tipo::Texto;
    v.desde = renglones.textos.size();
    v.largo = quint32(bytes.size());
    renglones.textos.append(bytes.constData(), size_t(bytes.size()));
}

} // namespace

QVariant Renglones::Dato(qsizetype renglon, qsizetype columna) const
{
    const Valor &valor = En(renglon, columna);
    switch (valor.tipo) {
    case Valor::Tipo::Entero:
        return qint32(valor.entero);
    case Valor::Tipo::Texto: {
        const std::string_view texto = Texto(valor);
        return QString::fromUtf8(texto.data(), qsizetype(texto.size()));
    }
    case Valor::Tipo::Nulo:
        break;
    }
    return {};
}

QVariantList Renglones::Datos(qsizetype renglon) const
{
    QVariantList datos;
    for (qsizetype c = 0; c < ancho; ++c)
        datos << Dato(renglon, c);
    return datos;
}

QStringList EncabezadosFaltantes(Catalogo catalogo, const LibroExcel::HojaCompacta &hoja)
{
    QStringList faltantes;
    const QList<Campo> &campos = Campos(catalogo);
    for (qsizetype c = 0; c < campos.size(); ++c)
        if (hoja.columnas.value(c, -1) < 0)
            faltantes << campos[c].encabezado;
    return faltantes;
}

Renglones Convertir(Catalogo catalogo, const LibroExcel::HojaCompacta &hoja)
{
    const QList<Campo> &campos = Campos(catalogo);
    const QList<Destino> &destinos = Destinos(catalogo);
    // Where each stored column takes its value from, found once.
    QList<int> posicion(campos.size(), -1);
    for (qsizetype c = 0; c < campos.size(); ++c)
        for (qsizetype d = 0; d < destinos.size(); ++d)
            if (destinos[d].campo == c)
                posicion[c] = int(d);
    QVariantList fijos;
    for (const Destino &destino : destinos)
        fijos << destino.fijo;

    Renglones renglones;
    renglones.ancho = destinos.size();
    const qsizetype leidas = qMin(hoja.columnas.size(), campos.size());
    for (qsizetype i = 0; i < hoja.Renglones(); ++i) {
        QVariantList celdas(campos.size());
        bool vacio = true;
        for (qsizetype c = 0; c < leidas; ++c) {
            celdas[c] = hoja.Valor(hoja.En(i, c));
            vacio = vacio && CeldaVacia(celdas[c]);
        }
        if (vacio)
            continue;
        ++renglones.procesados;
        const qint32 fila = hoja.filas[i];
        QVariantList datos = fijos;
        QString error;
        bool valida = true;
        for (qsizetype c = 0; c < campos.size() && valida; ++c) {
            if (posicion[c] < 0)
                continue;
            valida = ConvertirCelda(campos[c], celdas[c], fila, datos[posicion[c]], error);
        }
        if (!valida) {
            renglones.errores << error;
            continue;
        }
        renglones.filas << fila;
        for (const QVariant &dato : std::as_const(datos))
            Agregar(renglones, dato);
    }
    return renglones;
}

Renglones Convertir(Catalogo catalogo, const LibroExcel::Hoja &hoja)
{
    return Convertir(catalogo, LibroExcel::Compactar(hoja, Encabezados(catalogo)));
}

Resultado Importar(Catalogo catalogo, const QString &ruta)
{
    Resultado resultado;
    const QFileInfo archivo(ruta);
    if (ruta.trimmed().isEmpty() || !archivo.exists() || archivo.isDir()) {
        resultado.fin = Resultado::Fin::SinArchivo;
        return resultado;
    }
    LibroExcel libro;
    if (!libro.Abrir(ruta)) {
        resultado.fin = Resultado::Fin::SinProveedor;
        return resultado;
    }
    if (libro.IndiceHoja(Hoja(catalogo)) < 0) {
        resultado.fin = Resultado::Fin::SinHoja;
        return resultado;
    }
    const std::optional<LibroExcel::HojaCompacta> hoja = libro.LeerHojaCompacta(Hoja(catalogo), Encabezados(catalogo));
    if (!hoja) {
        resultado.fin = Resultado::Fin::ErrorLectura;
        return resultado;
    }
    resultado.faltantes = EncabezadosFaltantes(catalogo, *hoja);
    if (!resultado.faltantes.isEmpty()) {
        resultado.fin = Resultado::Fin::SinEncabezados;
        return resultado;
    }
    const Renglones renglones = Convertir(catalogo, *hoja);
    resultado.totalRegistros = renglones.procesados;
    if (renglones.procesados == 0) {
        resultado.fin = Resultado::Fin::SinRegistros;
        return resultado;
    }
    if (!renglones.errores.isEmpty()) {
        resultado.fin = Resultado::Fin::ConErrores;
        resultado.errores = renglones.errores;
        return resultado;
    }
    if (!Guardar(catalogo, renglones, &resultado.totalRegistrados, &resultado.error)) {
        resultado.fin = Resultado::Fin::ErrorBaseDatos;
        resultado.totalRegistrados = 0;
        return resultado;
    }
    resultado.fin = Resultado::Fin::Importado;
    return resultado;
}

QString MensajeErrores(const QStringList &errores)
{
    if (errores.isEmpty())
        return u"No se encontraron errores \r"_s;
    QString mensaje;
    for (qsizetype i = 0; i < errores.size() && i < MaximoErrores; ++i)
        mensaje += errores[i] + u'\r';
    if (errores.size() > MaximoErrores)
        mensaje += u"y "_s + QString::number(errores.size() - MaximoErrores) + u" renglones más con errores\r"_s;
    return mensaje;
}

QString Resumen(const Resultado &resultado)
{
    // Each count as the old number-to-text wrote it: a blank for the sign.
    const auto cuenta = [](qint32 n) -> QString { return (n < 0 ? QString() : u" "_s) + QString::number(n); };
    return u"Total Documentos: "_s + cuenta(resultado.totalRegistros) + u"\rTotal Documentos Registrados: "_s +
           cuenta(resultado.totalRegistrados) + u"\rMensaje de error:\r"_s + MensajeErrores(resultado.errores);
}

} // namespace ModImportacion
