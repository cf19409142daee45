#pragma once

#include "ConjuntoDados.h"
#include "LayoutDocumento.h"
#include "Q_Padrao.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class TRelatorioLayout;

// The inscription's header: found in the module's register, the name and
// the address.
struct TCabecalhoExtrato
{
    bool Encontrado = false;
    QString Nome;
    QString Endereco;
};

// What the clerk chose for the history of postings of one inscription.
struct TOpcoesExtrato
{
    QString Modulo;               // IPTU, PONF, ZOC, WEXL, BLQ, DAV
    QString Inscricao;            // as typed (ZOC: a whole number)
    int TipoRel = 0;              // 0 synthetic, 1 analytic
    int SituacaoParcela = 0;      // 0 all, 1 with payment, 2 without payment
    bool TodoPeriodo = true;      // the period is not applied
    QDate DataInicio;             // first day of the period
    QDate DataFim;                // last day of the period, included whole
    QStringList Tributos;         // tribute codes; empty: every tribute
    bool SomaCanceladas = false;  // cancelled postings enter the totals
    bool ConsPessoaZOC = false;   // the public-prices carnês of the owner
    bool BuscaOrigem = false;     // the origin module's carnês
    QDate DataServidor;           // empty: the server's date
};

// The history of postings ("Histórico de Lançamentos") of one inscription
// of an origin module: what was charged under it and what became of each
// charge, in four sections, always in this order:
//   1 its origin carnês' instalments (and the owner's public-prices ones);
//   2 its register debts, each with the instalments of its agreements,
//     current or cancelled, or alone when it never had instalments;
//   3 its debts settled by an administrative process;
//   4 its debts settled by a paid guide.
// Every row is overdue ("Vencida") or on time ("Em Dia"); the report
// totals each class per group and for the whole report.
class TQ_Rel_ExtratoPagamento
{
public:
    enum TSecao { Origem = 1, Divida = 2, QuitacaoProcesso = 3, QuitacaoGuia = 4 };
    // The amounts of a footer block and their fields (VENC_, EMDIA_ and
    // ANO_ before each name).
    static constexpr int ValoresRodape = 5;
    static constexpr const char *CamposRodape[ValoresRodape] = {"INICIAL", "CORRECAO", "MULTA", "JUROS", "PAGO"};
    // The amounts of a total block, in the report's order.
    enum TColuna { Inicial, Devido, Correcao, Multa, Juros, Pago, Atual, Colunas };
    using TBloco = std::array<double, Colunas>;

    explicit TQ_Rel_ExtratoPagamento(const TOpcoesExtrato &opcoes);
    ~TQ_Rel_ExtratoPagamento();

    TQ_Rel_ExtratoPagamento(const TQ_Rel_ExtratoPagamento &) = delete;
    TQ_Rel_ExtratoPagamento &operator=(const TQ_Rel_ExtratoPagamento &) = delete;

    // Reads the four sections (ERecusa for a ZOC inscription that is no
    // whole number or an unknown module).
    void Abrir();
    // "Histórico de Lançamentos - " and the module.
    QString Titulo() const;
    // The report over the rows, after Abrir.
    TRelatorioLayout &Relatorio();

    // The rows in print order: SECAO, GRUPO (year or agreement), CARNE,
    // DIVIDAS, PARCELA (-1 for a guide, null for a debt alone), VENCIMENTO,
    // DATAPAGTO, STATUS, SITUACAO, INICIAL, CORRECAO, MULTA, JUROS, PAGO,
    // ATUAL, VENCIDA, NOTOTAL (enters the report totals), PROCESSO,
    // USUARIO, HISTORICO (a manual posting's, which CONVENIO prints too);
    // the headings (TRIBUTO, CRIACAO, TIPOCARNE,
    // AVISO, STATUSCARNE, CONTA the carnê's accounts, ESTAGIO); the bank
    // (CONVENIO, NSA); the colours (CORSITUACAO, CORSTATUSCARNE,
    // CORSITDIVIDA, FUNDO, "#rrggbb"); and the footers on the last row of a
    // carnê (FIMCARNE, LISTAVENCIDAS, LISTAEMDIA, VENC_* and EMDIA_* of
    // INICIAL, CORRECAO, MULTA, JUROS, PAGO) and of a group (FIMGRUPO,
    // ANO_*, ACUMULADO: what was paid so far in the report's totals).
    const TConjuntoDados &Linhas() const { return FLinhas; }
    const TBloco &TotalEmDia() const { return FEmDia; }
    const TBloco &TotalVencido() const { return FVencido; }
    // The totals of a section's group (year or agreement): initial,
    // correction, fine, interest, paid, current.
    TBloco TotalGrupo(int secao, const QString &grupo) const { return FGrupos.value(Chave(secao, grupo)); }

    // A row is overdue when paid after its due date, or unpaid and due
    // before the day; paid on time or with no payment date, or not yet due,
    // it is on time.
    static bool Vencida(const QDate &vencimento, const QDate &pagamento, double pago, const QDate &hoje);

private:
    struct TLinha;
    struct TLinhaGravada;
    static QString Chave(int secao, const QString &grupo) { return QString::number(secao) + QLatin1Char('|') + grupo; }
    QString CondicaoPeriodo(const QString &coluna) const;
    QString CondicaoTributo(const QString &coluna) const;
    void VincularFiltros(class TConsulta &consulta) const;
    TLinha LinhaOrigem(const class TConsulta &consulta, const QString &modulo) const;
    void LerContas(QList<TLinha *> &linhas, const QString &modulo, const QString &movimentos, const QString &carnes) const;
    void LerDividaDasParcelas(QList<TLinha *> &linhas) const;
    void LerBaixasManuais(QList<TLinha *> &linhas) const;
    void GravarOrigem(const QList<TLinha> &linhas);
    void LerOrigem();
    void LerOrigemPessoaZOC();
    void LerDividas();
    void LerQuitacaoProcesso();
    void LerQuitacaoGuia();
    void Acumular(const TLinha &linha, bool foraDoTotal, bool foraDoAno, bool devido);
    void Gravar(const TLinha &linha, bool noTotal, bool noAno);
    void Escrever();
    void GravarLinha(const TLinha &linha, bool noTotal);
    void Montar();

    TOpcoesExtrato FOpcoes;
    QDate FHoje;
    QString FInscricao;
    TBloco FEmDia{};
    TBloco FVencido{};
    QMap<QString, TBloco> FGrupos;
    std::vector<TLinhaGravada> FPendentes;
    QHash<int, QString> FTiposCarne;
    TConjuntoDados FLinhas;
    TCabecalhoExtrato FCabecalho;
    TQ_Padrao_L FBase;
    TLayoutDocumento FLayout;
    std::unique_ptr<TRelatorioLayout> FRelatorio;
};
