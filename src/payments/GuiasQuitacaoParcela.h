#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class TConsulta;

// The payment guides made for an instalment of this program's module (or
// for every instalment of its carnê), with each guide's instalments and
// bank payments, and what a clerk does to a guide from the guide frame:
// cancel, reactivate, post by hand, restitute.

struct TGuiaParcela
{
    int Referencial = 0;
    QDate Vencimento;
    double Valor = 0;
    double ValorPago = 0;
    int Status = 0;
    QDate DataPagamento;
    QDateTime DataCriacao;
    int RefCarne = 0;           // -1: several carnês
    QString Modulo;
    QDate DataCalculo;
    QString Tributo;
    QString DescricaoTributo;
    QString Usuario;
    QString Responsavel;
};

struct TParcelaDaGuia
{
    int RefDetalhe = 0;         // the guide detail
    int RefOrigem = 0;          // the instalment (the debt of a debt detail)
    double Valor = 0;
    int Parcela = 0;
    int RefCarne = 0;
    int Status = 0;
    int Tipo = 0;               // the detail's kind: 0 an instalment, 1 a debt
};

// The occurrence kind of the record a guide detail pays: the debt kind
// ("KOCD") for a debt detail (kind 1), the instalment kind ("KOPA")
// otherwise. A debt and an instalment may share a number; recorded under
// their own kinds, neither finds the other's occurrences.
QString TipoOrigemDetalheGuia(int tipoDetalhe);

// A detail of a debt's guide as the register lists it: the detail, its
// kind, the debt (or instalment) it pays and its values, with the debt's
// year.
struct TDividaDaGuia
{
    int Referencial = 0;        // the guide detail
    int Tipo = 0;
    int RefOrigem = 0;
    QString Modulo;
    double Valor = 0;
    double Correcao = 0;
    double Multa = 0;
    double Juros = 0;
    QString AnoBase;            // D004 of a debt detail; empty otherwise
};

struct TPagamentoGuia
{
    QDate DataPagamento;
    double ValorPago = 0;
    int Status = 0;
    int RefMovimento = 0;
    int RefParcela = 0;
};

class TGuiasQuitacaoParcela
{
public:
    // The instalment and the rights: Gerencia from the owner, the posting
    // right (KOLT_GERE_BPARC, or the module's _GERE_MPBXM) and the
    // restitution right (_GERE_MPRES) read here.
    void FrameOn(int refParcela, bool gerencia, bool divida);
    // The guides of a debt of the register instead (the guides whose
    // details take the debt, module KOLT); gerencia is the debt-guide right.
    void FrameOnDivida(int divida, bool gerencia);

    int RefParc = 0;
    bool Gerencia = false;
    bool Divida = false;
    bool BPARC = false;
    bool RestituirParcela = false;
    bool DaDivida = false;
    // Manages the debt register (KOLT_GERE_CADIV): posts a debt's guide by
    // hand. Read by FrameOnDivida.
    bool GerenciaCadastro = false;

    // The guides of the instalment (or of its carnê), cancelled ones too
    // when asked; every value bound.
    QList<TGuiaParcela> Guias(bool doCarne, bool canceladas) const;
    static QList<TParcelaDaGuia> ParcelasDaGuia(int guia);
    static QList<TPagamentoGuia> PagamentosDaGuia(int guia);
    // The details of a debt's guide, by the debts' year.
    static QList<TDividaDaGuia> DividasDaGuia(int guia);

    // What the buttons allow for a guide of that status.
    bool PodeCancelar(int status) const { return Gerencia && status != 4 && status != 6 && status != 10; }
    bool PodeReativar(int status) const { return Gerencia && status == 6; }
    bool PodeBaixar() const { return DaDivida ? GerenciaCadastro : (Gerencia || BPARC); }
    bool PodeRestituir(int status, bool temParcelas) const
    {
        return status == 10 && temParcelas && (RestituirParcela || Gerencia);
    }

    // The manual posting of a guide of the register's current debt: the
    // process as the parameter PROCESSO of KOLT asks it (0 mandatory, 2
    // optional, anything else none), then, in one unit of work with the
    // guide's row locked, the guide posted by hand, an occurrence on each
    // of its debts and an audit line naming the debt's inscription. False
    // when the clerk did not give the mandatory process; refusals (no
    // right, a guide paid, cancelled or already posted) are ERecusa and
    // leave everything as it was.
    bool BaixarGuiaDivida(int guia, double valor, const QDate &dataPagamento);
    // The same posting for a guide whose debts the caller has already
    // checked: inscricao is the one the audit line names.
    static bool BaixarGuiaManual(int guia, double valor, const QDate &dataPagamento, const QString &inscricao);
    // Locks the guide's row for the unit of work in course and returns its
    // status; a guide not found is refused (ERecusa) under that title.
    static int TravarGuia(int guia, const QString &titulo);

    // Cancels (status 6) or reactivates (status 2) the guide when it meets
    // the conditions (not paid or cancelled, nothing paid), with an audit
    // line and an occurrence on each of its instalments, in one unit of
    // work. A guide that does not meet them changes nothing and is refused
    // (ERecusa) with the reason.
    void CancelarGuia(int guia);
    void ReativarGuia(int guia);

    // Reverses the guide's payment (the movement, or the guide's posting
    // when none is given) after the process was recorded on its
    // instalments, in one unit of work, the guide's row locked first. False
    // when the clerk did not confirm the process.
    bool Restituir(int guia, int refMovimento);

private:
    void MudarStatus(int guia, bool cancelar);
    void PrepararGuiasParcela(TConsulta &consulta, bool doCarne, const QString &situacao) const;
    static QList<TGuiaParcela> LerGuias(TConsulta &consulta);
};
