/*
 * Turns the cells of an import sheet into the values each stored column keeps, one QVariant at a
 * time. ConvertirPorCelda walks the rows and skips those whose read cells are all empty. It
 * converts each mapped column through ConvertirCelda and stops a row at its first refusal, keeping
 * that one error line. An accepted row's values go through Agregar, which packs texts as UTF-8
 * into one shared buffer and points at them by offset and length. ConvertirCelda picks its path by
 * column type: amounts are rounded and bounded in whole digits, integers must be whole and in
 * range, and texts pass rule, clean-up, capitals and length.
 */
#include "RevisionCeldas.h"

#include "catalogs/ReglasArticulo.h"
#include "core/base/Decimal.h"
#include "core/base/ModEstandarTexto.h"
#include "core/common/ReglaRFC.h"
#include "core/db/Importes.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace RevisionCeldas {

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

QString Rechazo(qint32 fila, const Campo &campo, const QString &motivo)
{
    // With fila 7 and a header "Precio", a motive "no es un número" gives "Renglón 7, Precio: no
    // es un número".
    return u"Renglón "_s + QString::number(fila) + u", "_s + campo.encabezado + u": "_s + motivo;
}

// A refusal quotes the head of a long cell: a cell of megabytes quoted
// whole made the message take a minute to show.
QString Citado(const QString &texto)
{
    constexpr qsizetype Cabeza = 60;
    qsizetype corte = 0;
    // Counts characters rather than UTF-16 units, so a surrogate pair counts once and is never cut
    // in half. A text of exactly 60 characters is quoted whole; one of 61 keeps 60 and gets the
    // ellipsis.
    for (qsizetype caracteres = 0; corte < texto.size(); ++caracteres) {
        if (caracteres == Cabeza)
            return u'"' + texto.first(corte) + u"…\""_s;
        corte +=
            texto[corte].isHighSurrogate() && corte + 1 < texto.size() && texto[corte + 1].isLowSurrogate()
                ? 2
                : 1;
    }
    return u'"' + texto + u'"';
}

// Whether an amount has no more whole digits than its column keeps.
bool CabeImporte(const Decimal &importe, int enteros)
{
    // tope is 10^enteros and the test is strict: with 3 whole digits, 999.9999 fits and 1000 is
    // refused.
    __int128 tope = 1;
    for (int i = 0; i < enteros; ++i)
        tope *= 10;
    return importe.Abs() < Decimal::DesdeMantisa(tope, 0);
}

} // namespace

bool CeldaVacia(const QVariant &celda)
{
    if (!celda.isValid() || celda.isNull())
        return true;
    // A number cell is always filled, zero included.
    if (celda.typeId() == QMetaType::Double)
        return false;
    // A text cell is looked at in place: a workbook has millions of them.
    if (celda.typeId() == QMetaType::QString)
        return QStringView(*static_cast<const QString *>(celda.constData())).trimmed().isEmpty();
    return celda.toString().trimmed().isEmpty();
}

bool ConvertirCelda(const Campo &campo, const QVariant &celda, qint32 fila, QVariant &valor, QString &error)
{
    // An empty amount or integer skips parsing and goes on with a default-constructed Decimal, so
    // it is still bounded and stored.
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
            // The rounded value is both the one bounded and the one stored, so a value that rounds
            // up past the limit is refused.
            const Decimal importe = numero.Redondear(EscalaImporte);
            if (!CabeImporte(importe, campo.enteros)) {
                error = Rechazo(fila, campo,
                                Citado(TextoCelda(celda)) + u" tiene más de "_s +
                                    QString::number(campo.enteros) + u" cifras enteras"_s);
                return false;
            }
            valor = ModEstandar::ValorSql(importe);
            return true;
        }
        // Whole means equal to its own rounding to no decimals: 3 passes, 2.5 is refused.
        if (!(numero == numero.Redondear(0))) {
            error = Rechazo(fila, campo, Citado(TextoCelda(celda)) + u" no es un número entero"_s);
            return false;
        }
        // Both ends are inclusive: with 0 and 100, 100 passes and 101 is refused.
        if (numero < Decimal(campo.minimo) || numero > Decimal(campo.maximo)) {
            error = Rechazo(fila, campo,
                            Citado(TextoCelda(celda)) + u" no está entre "_s + QString::number(campo.minimo) +
                                u" y "_s + QString::number(campo.maximo));
            return false;
        }
        valor = qint32(*numero.Entero());
        return true;
    }
    case Tipo::Texto:
        break;
    }

    QString texto;
    if (vacia) {
        // Only a code column refuses an empty cell; any other text column stores its campo.vacio.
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
        // A code is trimmed first, so the stored code has no outer blanks.
        if (!ReglasArticulo::CodigoEnLatin1(texto)) {
            error = Rechazo(fila, campo, Citado(texto) + u" tiene letras que un código no admite"_s);
            return false;
        }
        break;
    case Regla::RFC:
        // The RFC is stored in capitals, as it was checked.
        texto = texto.trimmed().toUpper();
        if (!ReglaRFC::ConForma(texto)) {
            error = Rechazo(fila, campo, Citado(texto) + u" no tiene la forma de un RFC"_s);
            return false;
        }
        break;
    case Regla::CodigoPostal: {
        // Postal codes below 10000 lose their leading zero in a number cell.
        const double d = celda.toDouble();
        // 6050 becomes "06050". Fractions, negatives and numbers of six or more digits keep their
        // shortest text.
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
        texto = ModImportacion::CONVERTIRMAY(texto);
    // The length is taken after clean-up and capitals, in UTF-16 units of the final text.
    if (campo.largo > 0 && texto.size() > campo.largo) {
        error =
            Rechazo(fila, campo,
                    Citado(texto) + u" tiene más de "_s + QString::number(campo.largo) + u" caracteres"_s);
        return false;
    }
    valor = texto;
    return true;
}

ModImportacion::Renglones::Valor::Tipo Guardado(const QVariant &valor, qint64 *entero, QByteArray *bytes)
{
    using Tipo = ModImportacion::Renglones::Valor::Tipo;
    if (!valor.isValid())
        return Tipo::Nulo;
    // Only Int values are bound as whole numbers; anything else that is valid, doubles included,
    // is bound as text.
    if (valor.typeId() == QMetaType::Int) {
        *entero = valor.toInt();
        return Tipo::Entero;
    }
    QString texto = valor.toString();
    texto.remove(QChar::Null);
    *bytes = texto.toUtf8();
    return Tipo::Texto;
}

void Agregar(ModImportacion::Renglones &renglones, const QVariant &valor)
{
    ModImportacion::Renglones::Valor &v = renglones.valores.emplace_back(ModImportacion::Renglones::Valor{});
    QByteArray bytes;
    qint64 entero = 0;
    v.tipo = Guardado(valor, &entero, &bytes);
    if (v.tipo == ModImportacion::Renglones::Valor::Tipo::Entero)
        v.entero = entero;
    if (v.tipo != ModImportacion::Renglones::Valor::Tipo::Texto)
        return;
    // With 10 bytes already in the buffer, "abc" gets desde 10 and largo 3.
    v.desde = renglones.textos.size();
    v.largo = quint32(bytes.size());
    renglones.textos.append(bytes.constData(), size_t(bytes.size()));
}

ModImportacion::Renglones ConvertirPorCelda(ModImportacion::Catalogo catalogo,
                                            const LibroExcel::HojaCompacta &hoja)
{
    const QList<Campo> &campos = Campos(catalogo);
    const QList<Destino> &destinos = Destinos(catalogo);
    // Where each stored column takes its value from, found once.
    QList<int> posicion(campos.size(), -1);
    for (qsizetype c = 0; c < campos.size(); ++c)
        for (qsizetype d = 0; d < destinos.size(); ++d)
            if (destinos[d].campo == c)
                posicion[c] = int(d);
    // A destination that no field fills keeps its fixed value.
    QVariantList fijos;
    for (const Destino &destino : destinos)
        fijos << destino.fijo;

    ModImportacion::Renglones renglones;
    renglones.ancho = destinos.size();
    // Columns the sheet lacks stay invalid QVariants, which read as empty.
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
        // Skipped empty rows do not count as processed.
        ++renglones.procesados;
        const qint32 fila = hoja.filas[i];
        QVariantList datos = fijos;
        QString error;
        bool valida = true;
        // The loop stops at the first refused cell, so a row yields at most one error line.
        for (qsizetype c = 0; c < campos.size() && valida; ++c) {
            if (posicion[c] < 0)
                continue;
            valida = ConvertirCelda(campos[c], celdas[c], fila, datos[posicion[c]], error);
        }
        if (!valida) {
            renglones.errores << error;
            continue;
        }
        // Each accepted row adds its sheet row number and ancho values in destination order,
        // keeping filas and valores aligned.
        renglones.filas << fila;
        for (const QVariant &dato : std::as_const(datos))
            Agregar(renglones, dato);
    }
    return renglones;
}

} // namespace RevisionCeldas
