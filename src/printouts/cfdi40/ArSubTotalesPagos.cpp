/*
 * Shows the receipt's payment totals as up to eleven captioned frames in a grid of three columns.
 * The Totales table fixes each total's frame, caption stem and source column. Detail_Format writes
 * every amount, then moves each frame whose amount is above zero into the next free slot, tracked
 * in m_tomado and found by getDisponible. Shown totals therefore pack left to right and top to
 * bottom without gaps, and the band height follows the last row in use.
 */
#include "ArSubTotalesPagos.h"

#include "ImpresoPagos40.h"

#include "core/base/Formato.h"

using namespace Qt::StringLiterals;
using namespace ImpresoPagos40;

namespace {

struct Total {
    const char16_t *marco;
    const char16_t *nombre;  // caption, and the label's and field's names after "lbl"/"txt"
    const char16_t *columna; // of TOTALES_PAGOS
};

// The fixed order of the grid; slot k is the designed place of frame k + 1.
const Total Totales[11] = {
    {u"frm1", u"TotalRetencionesIVA", u"Total_retenciones_iva"},
    {u"frm2", u"TotalRetencionesISR", u"Total_retenciones_isr"},
    {u"frm3", u"TotalRetencionesIEPS", u"Total_retenciones_ieps"},
    {u"frm4", u"TotalTrasladosBaseIVA16", u"Total_traslado_base_iva16"},
    {u"frm5", u"TotalTrasladosImpuestoIVA16", u"Total_traslado_iva16"},
    {u"frm6", u"TotalTrasladosBaseIVA8", u"Total_traslado_base_iva8"},
    {u"frm7", u"TotalTrasladosImpuestoIVA8", u"Total_traslado_iva8"},
    {u"frm8", u"TotalTrasladosBaseIVA0", u"Total_traslado_base_iva0"},
    {u"frm9", u"TotalTrasladosImpuestoIVA0", u"Total_traslado_iva0"},
    {u"frm10", u"TotalTrasladosBaseIVAExento", u"Total_traslado_base_iva_exento"},
    {u"frm11", u"MontoTotalPagos", u"Monto_total_pagos"},
};
// Slot k sits in column k % 3 of row k / 3: slot 4 is at (3975, 525) and slot 10 at (3975, 1185).
constexpr int Lefts[3] = {0, 3975, 7890};
constexpr int Tops[4] = {225, 525, 840, 1185};
constexpr int AltoMarco = 285;

QPoint Lugar(int k)
{
    return QPoint(Lefts[k % 3], Tops[k / 3]);
}

QString Marco(int k)
{
    return QString::fromUtf16(Totales[k].marco);
}

} // namespace

ArSubTotalesPagos::ArSubTotalesPagos()
{
    Detail.Height = 1515;
    Rotulo(Detail, u"lblTotales"_s, QRect(0, 30, 1500, 195), u"TOTALES"_s)->Font.setBold(true);
    for (int k = 0; k < 11; ++k) {
        const QString nombre = QString::fromUtf16(Totales[k].nombre);
        auto *marco = Detail.Agregar<MarcoInforme>(Marco(k), QRect(Lugar(k), QSize(3600, AltoMarco)));
        marco->Visible = false;
        // Slot 9's caption is the longest, so its label widens to 2100 while its value shifts
        // right and narrows; both value fields still end at 3510, inside the 3600 frame.
        const bool ancho = k == 9;
        Rotulo(*marco, u"lbl"_s + nombre, QRect(45, 45, ancho ? 2100 : 1950, 210), nombre)->Font.setPointSize(7);
        auto *campo = Valor(*marco, u"txt"_s + nombre, QRect(ancho ? 2205 : 2010, 45, ancho ? 1305 : 1500, 210),
                            Qt::AlignRight);
        campo->Text = u"0"_s;
        campo->Font.setPointSize(7);
    }
    Detail.Format = [this] { Detail_Format(); };
}

qint16 ArSubTotalesPagos::getDisponible() const
{
    // Slots are taken in order, so the first free slot equals the count of frames already shown.
    for (qint16 k = 0; k < 11; ++k)
        if (!m_tomado[k])
            return k;
    return 10;
}

void ArSubTotalesPagos::Detail_Format()
{
    if (FinDeDatos())
        return;
    // Every band packs its own totals from the designed grid: a frame shown
    // or moved for another row does not stay.
    for (int k = 0; k < 11; ++k) {
        m_tomado[k] = false;
        auto *marco = Control<MarcoInforme>(Marco(k));
        marco->Visible = false;
        const QPoint lugar = Lugar(k);
        marco->Left = lugar.x();
        marco->Top = lugar.y();
    }
    for (int k = 0; k < 11; ++k) {
        // Every total's field gets its text, even when its frame stays hidden; a missing or
        // unreadable column counts as Decimal().
        const Decimal importe = NumeroDeValor(Campo(QString::fromUtf16(Totales[k].columna))).value_or(Decimal());
        Control<CampoInforme>(u"txt"_s + QString::fromUtf16(Totales[k].nombre))->Text = Formato(importe, u"$#,##0.00"_s);
        // Only amounts above zero take a slot; zero totals stay hidden.
        if (!(importe > Decimal()))
            continue;
        // If only the ISR retention and the total paid are above zero, frame 2 moves to slot 0 at
        // (0, 225) and frame 11 to slot 1 at (3975, 225).
        const qint16 slot = getDisponible();
        auto *marco = Control<MarcoInforme>(Marco(k));
        const QPoint lugar = Lugar(slot);
        marco->Left = lugar.x();
        marco->Top = lugar.y();
        marco->Visible = true;
        m_tomado[slot] = true;
    }
    // The height comes from the row of the next free slot: with two frames shown, slot 2 is in row
    // 0, so 225 + 285 + 50 = 560; with all eleven shown, slot 10 gives 1185 + 335 = 1520.
    Detail.Height = Lugar(getDisponible()).y() + AltoMarco + 50;
}
