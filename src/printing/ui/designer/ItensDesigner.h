#pragma once

#include "LayoutDocumento.h"

#include <QGraphicsItem>
#include <QRectF>

#include <memory>

class TPaginaRelatorio;

// The page view's items. Scene units are millimetres of the printable
// area; each item draws itself with the layout engine's own page code
// (TPaginaRelatorio), so what the designer shows is what prints.

// A band: the strip above it that names it, and its area with the
// millimetre grid. Components are its children, at their boxes.
class TItemBanda : public QGraphicsItem
{
public:
    TItemBanda(const TBandaLayout &banda, int indice, double largura, double passoGrade);

    int Indice() const { return FIndice; }
    void DefinirSelecionada(bool selecionada);

    QRectF boundingRect() const override;
    void paint(QPainter *pintor, const QStyleOptionGraphicsItem *opcao, QWidget *widget) override;

private:
    QString FTitulo;
    double FLargura;
    double FAltura;
    double FPassoGrade;
    int FIndice;
    bool FSelecionada = false;
};

// A component: one subclass per kind draws its content; the base draws
// the selection outline and holds the resize handles while selected.
class TItemComponente : public QGraphicsItem
{
public:
    TItemComponente(const TComponenteLayout &componente, int banda, int indice);

    // The item of the component's kind.
    static std::unique_ptr<TItemComponente> Novo(const TComponenteLayout &componente, int banda, int indice);

    int Banda() const { return FBanda; }
    int Indice() const { return FIndice; }
    const TComponenteLayout &Componente() const { return FComponente; }
    // The box while a drag moves or resizes it (band millimetres).
    QRectF Caixa() const { return FComponente.Caixa; }
    void DefinirCaixa(const QRectF &caixa);
    void DefinirSelecionado(bool selecionado);

    QRectF boundingRect() const override;
    void paint(QPainter *pintor, const QStyleOptionGraphicsItem *opcao, QWidget *widget) override;

protected:
    // Draws the content in caixa (millimetres, the component's own origin).
    virtual void Desenhar(TPaginaRelatorio &pagina, const QRectF &caixa) const = 0;
    // The text kinds' drawing: the component's font, colour and alignment.
    void DesenharTexto(TPaginaRelatorio &pagina, const QRectF &caixa, const QString &texto) const;

private:
    void PosicionarAlcas();

    TComponenteLayout FComponente;
    int FBanda;
    int FIndice;
    bool FSelecionado = false;
};

// A resize handle at one corner of the selected component.
class TAlcaDesigner : public QGraphicsRectItem
{
public:
    // The corners: top-left, top-right, bottom-left, bottom-right.
    enum TCanto { SuperiorEsquerdo, SuperiorDireito, InferiorEsquerdo, InferiorDireito };
    static constexpr double Tamanho = 1.6;

    TAlcaDesigner(TCanto canto, TItemComponente *componente);

    TCanto Canto() const { return FCanto; }
    TItemComponente *Componente() const;
    // The box with this corner moved to canto (band millimetres); the
    // opposite corner stays, and the box is never under one millimetre.
    QRectF Redimensionada(const QRectF &caixa, const QPointF &canto) const;
    // Where this corner of the box is.
    QPointF PosicaoNa(const QRectF &caixa) const;

private:
    TCanto FCanto;
};
