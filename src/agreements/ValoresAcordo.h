/*
 * Holds one agreement carnê and its instalments as plain values, with no database access of their
 * own. Whoever fills an object calls the setters, and readers such as the cancellation statement
 * use the getters. Money setters round on entry, while the other setters store what they are given
 * without checking it. The two classes do not point to each other: an instalment carries only the
 * number of its carnê. Their starting values differ, which matters when testing whether something
 * was loaded.
 */
#pragma once

#include <QDateTime>
#include <QString>

// One agreement as values, read from KOLT_CARNES and KOLT_PARCELAS by the
// loaders of ObjAcordo.h. Money is kept with 4 decimals (rounded when it is
// read); a date-time that is null in the table is a null QDateTime ("no
// date").

// One instalment of KOLT_PARCELAS.
class TvoParcela
{
public:
    // Running clear() here makes a new instalment equal to a cleared one, so an object can be
    // reused between rows.
    TvoParcela() { clear(); }

    // Money 0, Referencial and Status -1 ("not loaded"), Parcela and
    // Referencial_Carne 0, no dates.
    void clear();

    double Valor() const { return FValor; }
    // The getter may return a different number from the one passed: 10.00006 comes back as
    // 10.0001.
    void SetValor(double valor);
    double VLR_Pago() const { return FVLR_Pago; }
    void SetVLR_Pago(double valor);
    // Starts at -1, so an instalment that was not filled can be told from one whose number is 0.
    int Referencial() const { return FReferencial; }
    void SetReferencial(int valor) { FReferencial = valor; }
    int Status() const { return FStatus; }
    void SetStatus(int valor) { FStatus = valor; }
    // Starts at 0, so unlike Referencial and Status it has no separate mark for an instalment that
    // was not filled.
    int Parcela() const { return FParcela; }
    void SetParcela(int valor) { FParcela = valor; }
    int Referencial_Carne() const { return FReferencial_Carne; }
    void SetReferencial_Carne(int valor) { FReferencial_Carne = valor; }
    QDateTime Vencimento() const { return FVencimento; }
    // The time of day is kept as given; the cancellation statement drops it when it fills its
    // rows.
    void SetVencimento(const QDateTime &valor) { FVencimento = valor; }
    QDateTime Data_Pagto() const { return FData_Pagto; }
    void SetData_Pagto(const QDateTime &valor) { FData_Pagto = valor; }
    QDateTime Data_Contabil() const { return FData_Contabil; }
    void SetData_Contabil(const QDateTime &valor) { FData_Contabil = valor; }

private:
    // These initialisers repeat what clear() assigns, and the constructor calls clear()
    // afterwards. A new default has to be changed in both places, or clear() wins.
    double FValor = 0;
    double FVLR_Pago = 0;
    int FReferencial = -1;
    int FStatus = -1;
    int FParcela = 0;
    int FReferencial_Carne = 0;
    QDateTime FVencimento;
    QDateTime FData_Pagto;
    QDateTime FData_Contabil;
};

// One agreement carnê of KOLT_CARNES: each property is the column of the
// same name.
class TvoAcordo
{
public:
    // Every number 0, every text empty, no dates: as clear leaves it.
    TvoAcordo() = default;

    // Assigns a newly built object over this one, so a field added below is reset by its own
    // initialiser, with no line to add in clear.
    void clear();

    QString Aviso() const { return FAviso; }
    void SetAviso(const QString &valor) { FAviso = valor; }
    int Carne_Anterior() const { return FCarne_Anterior; }
    void SetCarne_Anterior(int valor) { FCarne_Anterior = valor; }
    // Only stored here: the money setters round to 4 decimals whatever this number is.
    int Casas_Decimais() const { return FCasas_Decimais; }
    void SetCasas_Decimais(int valor) { FCasas_Decimais = valor; }
    QString competencia() const { return Fcompetencia; }
    void Setcompetencia(const QString &valor) { Fcompetencia = valor; }
    QString Competencia_Base() const { return FCompetencia_Base; }
    void SetCompetencia_Base(const QString &valor) { FCompetencia_Base = valor; }
    QDateTime Data_Criacao() const { return FData_Criacao; }
    void SetData_Criacao(const QDateTime &valor) { FData_Criacao = valor; }
    double Deducao() const { return FDeducao; }
    // Defined in the .cpp like the other money setters, because it rounds before storing.
    void SetDeducao(double valor);
    double Desconto() const { return FDesconto; }
    void SetDesconto(double valor);
    int Devedor() const { return FDevedor; }
    void SetDevedor(int valor) { FDevedor = valor; }
    double Dif_Pagamento() const { return FDif_Pagamento; }
    void SetDif_Pagamento(double valor);
    QDateTime DT_Entrega() const { return FDT_Entrega; }
    void SetDT_Entrega(const QDateTime &valor) { FDT_Entrega = valor; }
    int Lote() const { return FLote; }
    void SetLote(int valor) { FLote = valor; }
    QDateTime Pagto() const { return FPagto; }
    void SetPagto(const QDateTime &valor) { FPagto = valor; }
    int Posicao() const { return FPosicao; }
    void SetPosicao(int valor) { FPosicao = valor; }
    QString processo() const { return Fprocesso; }
    void Setprocesso(const QString &valor) { Fprocesso = valor; }
    int Referencial() const { return FReferencial; }
    void SetReferencial(int valor) { FReferencial = valor; }
    int Referencial_Dados() const { return FReferencial_Dados; }
    void SetReferencial_Dados(int valor) { FReferencial_Dados = valor; }
    int Ref_UNF() const { return FRef_UNF; }
    void SetRef_UNF(int valor) { FRef_UNF = valor; }
    int Responsavel() const { return FResponsavel; }
    void SetResponsavel(int valor) { FResponsavel = valor; }
    int Responsavel_Carne() const { return FResponsavel_Carne; }
    void SetResponsavel_Carne(int valor) { FResponsavel_Carne = valor; }
    // Starts at 0, whereas an instalment's Status starts at -1, so one test for "not loaded" does
    // not serve both classes.
    int Status() const { return FStatus; }
    void SetStatus(int valor) { FStatus = valor; }
    QString Termo() const { return FTermo; }
    void SetTermo(const QString &valor) { FTermo = valor; }
    QString Tipo() const { return FTipo; }
    void SetTipo(const QString &valor) { FTipo = valor; }
    int Tipo_Carne() const { return FTipo_Carne; }
    void SetTipo_Carne(int valor) { FTipo_Carne = valor; }
    double Total() const { return FTotal; }
    void SetTotal(double valor);
    QString tributo() const { return Ftributo; }
    void Settributo(const QString &valor) { Ftributo = valor; }
    double Valor_UNF() const { return FValor_UNF; }
    // Rounded to 4 decimals like the amounts, so further digits of the value are lost here.
    void SetValor_UNF(double valor);
    QDateTime Vencimento() const { return FVencimento; }
    void SetVencimento(const QDateTime &valor) { FVencimento = valor; }
    double VLR_Pago() const { return FVLR_Pago; }
    void SetVLR_Pago(double valor);

private:
    // The initialisers below are the only source of the starting values, for the defaulted
    // constructor and for clear. A number left without one would be indeterminate in a plainly
    // declared TvoAcordo.
    QString FAviso;
    int FCarne_Anterior = 0;
    int FCasas_Decimais = 0;
    QString Fcompetencia;
    QString FCompetencia_Base;
    // Needs no initialiser, since a default QDateTime is already null.
    QDateTime FData_Criacao;
    double FDeducao = 0;
    double FDesconto = 0;
    int FDevedor = 0;
    double FDif_Pagamento = 0;
    QDateTime FDT_Entrega;
    int FLote = 0;
    QDateTime FPagto;
    int FPosicao = 0;
    QString Fprocesso;
    int FReferencial = 0;
    int FReferencial_Dados = 0;
    int FRef_UNF = 0;
    int FResponsavel = 0;
    int FResponsavel_Carne = 0;
    int FStatus = 0;
    QString FTermo;
    QString FTipo;
    int FTipo_Carne = 0;
    double FTotal = 0;
    QString Ftributo;
    double FValor_UNF = 0;
    QDateTime FVencimento;
    double FVLR_Pago = 0;
};

// Money as the agreement values keep it: rounded to 4 decimals.
double ValorMoedaAcordo(double valor);
