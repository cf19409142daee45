#pragma once

#include "BancoSQL.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <utility>

class TConexaoThread;
class TExecutorSQL;

// The rules of the critique of an execution batch's items that stand
// without the run: the parameters it needs, the paid fraction a debt
// should carry, the characters a taxpayer's name may not hold, which items
// a run passes over and what it stores per item.

// The parts of the property or business address a critique checks (the
// configuration dialog's choice for the session, not stored).
struct TPartesImovelCritica
{
    bool Logradouro = true;
    bool Numero = true;
    bool Bairro = true;
    bool Cep = true;
    bool MunicipioTJ = true;
};

// The checks of a critique, in their order.
struct TChecagensCritica
{
    bool Fracao = true;            // always
    bool EnderecoEntrega = false;
    bool EnderecoImovel = false;
    bool CpfCnpj = false;
    bool Contribuinte = false;
    bool Situacao = false;
    bool Partes = false;
    // "Somente criticar os registros sem critica e os com problemas
    // (criticados anteriormente)."
    bool SomenteSemCriticaOuComProblemas = true;
    TPartesImovelCritica PartesImovel;
};

// What one check found of an item: "S" a problem, "N" clean.
struct TResultadoCritica
{
    bool Valor = false;            // no CRIT_ column: listed, not stored
    bool Fracao = false;
    bool EnderecoEntrega = false;
    bool EnderecoImovel = false;
    bool CpfCnpj = false;
    bool Contribuinte = false;
    bool Situacao = false;
    bool Partes = false;
    bool CaracteresInvalidos = false;   // the taxpayer's name holds some
    QString NomeMostrado;         // the name shown, or "(Não Preenchido)"
    QString TextoSituacao;         // the status text, or "Status Divergente com o tipo de lote"
    QStringList Log;               // one line per finding, in the checks' order

    bool Algum() const
    {
        return Valor || Fracao || EnderecoEntrega || EnderecoImovel || CpfCnpj || Contribuinte || Situacao || Partes;
    }
};

// What a run read of an item's debt, its debtor and its addresses.
struct TDadosCritica
{
    double Valor = 0;              // D010
    double Fracao = 0;             // D038
    double FracaoCorreta = 0;
    int Status = 0;                // D029
    bool PessoaJuridica = false;   // the debtor's kind: the CNPJ is checked, else the CPF
    QString Cpf, Cnpj;
    QString Nome;                  // the debtor's NOME_RAZAO
    QString NomeCadastro;          // the person of the registration, when the debtor has no name
    QString FaltasEntrega;         // the missing parts of the delivery address, "/"-joined
    QString FaltasImovel;          // of the property or business address
    int ResultadoPartes = 0;       // 0 nothing, 1 warnings only, 2 findings
    QString LogPartes;
    bool PrincipalRemovido = false;   // the parties' principal was removed by the clerk
};

// The stored results of an item's last critique (CRIT_ columns; empty:
// never checked).
struct TCriticaAnterior
{
    QString Fracao, EnderecoEntrega, EnderecoImovel, CpfCnpj, Contribuinte, Situacao, Partes;
};

// What the paid-fraction rules depend on in this database and its
// parameters, read once per run.
struct TRegrasFracao
{
    bool ProcedimentoFracaoPaga = false;   // the database has PROC_FRACAOPAGA
    bool DeducoesDeOrigem = false;         // the database has KOLT_DEDUCAO
    int Formula = 0;                       // FORMCANA

    static TRegrasFracao Ler(const QString &conexao = AliasPadrao);
};

// Rows a run writes together: a statement per group of rows, its rows a
// derived table of selects joined by "union all", each value bound by the
// name of its column and row.
struct TLinhasGravacao
{
    struct TColuna
    {
        QString Nome;
        QString Tipo;   // the SQL type the bound value is cast to
    };

    QList<TColuna> Colunas;
    QList<QVariantList> Linhas;   // one value per column

    static constexpr int PorSentenca = 50;

    // Runs sql, whose %1 is the derived table of a group (columns named as
    // Colunas), once per group of rows, in the unit the caller holds.
    void Executar(const QString &conexao, const QString &sql) const;
};

class TCriticaLote
{
public:
    // The delivery-address parameters a run needs (EFENDLOG, EFENDNUM,
    // EFENDBAI, EFENDCID, EFENDEST, EFENDCEP). Refuses (title "Atenção!!!")
    // naming the missing ones as "<EFENDLOG>, <EFENDNUM>".
    static void ConferirParametros();

    // Whether the name holds one of the 37 characters a taxpayer's name in
    // a court petition may not hold.
    static bool CaracteresInvalidos(const QString &nome);

    // The stored and the correct paid fraction are the same to 10 decimals.
    static bool FracoesIguais(double armazenada, double correta);

    // The paid fraction the debt should carry by its agreements (each
    // carnê's paid fraction from PROC_FRACAOPAGA where the database has it,
    // else from its paid instalments; the deductions of KOLT_DEDUCAO where
    // that table exists) and its deductions (FRACAO_REDUZIR of
    // KOLT_DEDUCOES), each fraction x joining as f + x - f·x.
    static double FracaoPorAcordos(int divida, const QString &conexao = AliasPadrao);
    static double FracaoPorAcordos(int divida, const TRegrasFracao &regras, const QString &conexao = AliasPadrao);
    // The same for many debts, read in groups of bound keys; every debt
    // asked has its value.
    static QHash<int, double> FracoesPorAcordos(const QList<int> &dividas, const TRegrasFracao &regras,
                                                const QString &conexao = AliasPadrao);

    // Whether a run that critiques only unchecked or problematic items
    // passes this one over: the situation check is not ticked and every
    // other ticked check was clean last time.
    static bool Pular(const TChecagensCritica &checagens, const TCriticaAnterior &anterior);

    // The checks of one item over what was read of it: tipoLote is the
    // batch's kind (0 debts in agreement, 1 open debts), modo its mode ("2"
    // electronic batches leave the name's characters alone) and efcpfcpj
    // the CPF/CNPJ mode ("Z" empty only, "V" check digits only, else both).
    static TResultadoCritica Criticar(const TChecagensCritica &checagens, const TDadosCritica &dados, int tipoLote,
                                      const QString &modo, const QString &efcpfcpj);

    // Stores the item's log (null when nothing was found) and the result of
    // each ticked check.
    static void Gravar(int item, const TChecagensCritica &checagens, const TResultadoCritica &resultado,
                       const QString &conexao = AliasPadrao);
    // The same for many items (item, result), a statement per group.
    static void Gravar(const QList<std::pair<int, TResultadoCritica>> &itens, const TChecagensCritica &checagens,
                       const QString &conexao = AliasPadrao);
};

// The delivery-address check of a critique: per part (street, number,
// district, city, court municipality, state, postal code) its flag and the
// query text the module parameters keep (EFENDLOG ... in VALOR and ITEMS;
// the default texts over PROC_KOLT_ENDERECOS where ITEMS is empty). The
// stored texts run as stored statements do: one query at a time, read
// only, in a transaction that is rolled back, on a connection of the check's
// own so that the run's unit on the main connection is left alone. Per
// inscription each text runs once, and the parts kept at their default
// texts are read by one query of the procedure.
class TEnderecoEntregaCritica
{
public:
    struct TParte
    {
        QString Parametro;   // EFENDLOG ...
        QString Falta;       // "LOGRADOURO" ...
        bool Ativa = false;
        QString Consulta;
    };

    // Reads the parts' settings; the connection is opened on first use.
    TEnderecoEntregaCritica();
    ~TEnderecoEntregaCritica();

    const QList<TParte> &Partes() const { return FPartes; }

    // The missing parts of the inscription's delivery address, "/"-joined
    // ("BAIRRO/CEP"); empty when complete. A query that fails or is refused
    // ends the run: ERecusa "Query inválida, para corrigir acesse o botão
    // configurações!" (title "Erro").
    QString Faltas(const QString &inscricao, const QString &modulo);
    // For a run's many inscriptions: Ler gives the missing parts without
    // the transaction's check, which Conferir makes once for every Ler
    // before it; their findings are handed on only after it holds. The
    // refusals are those of Faltas.
    QString Ler(const QString &inscricao, const QString &modulo);
    void Conferir();

    // The default query of each part, as a new database keeps it.
    static QString ConsultaPadrao(const QString &parametro);

    // "Salvar" of the configuration dialog: refuses (title "Configuração da
    // Crítica") a part's text that is not one SELECT; otherwise, in one unit,
    // stores each part's flag and text in the parameters that exist and the
    // CPF/CNPJ mode ("Z", "V" or "A") in EFCPFCPJ.
    static void Salvar(const QList<TParte> &partes, const QString &efcpfcpj);

private:
    // The part keeps its default query.
    static bool Padrao(const TParte &parte);

    QList<TParte> FPartes;
    // One query of the procedure for the ticked parts kept at their default
    // queries, a column each in the parts' order.
    QString FConsultaPadroes;
    std::unique_ptr<TConexaoThread> FConexao;
    // Keeps the parts' queries prepared in one read-only transaction for
    // the run; made and gone before the connection.
    std::unique_ptr<TExecutorSQL> FExecutor;
};

// The property or business address check of a critique. A property (IPTU,
// BLQ) by its inscription: its street, number, the district of its street,
// its postal code, and the court code of the client's municipality; a
// business (PONF): its street, number and postal code, the district and
// the court code of its street's address. Other modules are not checked.
class TEnderecoImovelCritica
{
public:
    // Reads the court code of the client's municipality.
    explicit TEnderecoImovelCritica(const TPartesImovelCritica &partes, const QString &conexao = AliasPadrao);

    // The missing parts, "/"-joined ("NUMERO/CEP"); empty when complete or
    // not checked.
    QString Faltas(const QString &inscricao, const QString &modulo) const;
    // The same for many (inscription, module), in their order; the
    // properties read in groups of bound inscriptions.
    QStringList Faltas(const QList<std::pair<QString, QString>> &inscricoes) const;

private:
    QString FaltasEmpresa(const QString &inscricao) const;
    QString Juntar(int rua, const QString &numero, bool bairro, const QString &cep, bool municipio) const;

    TPartesImovelCritica FPartes;
    QString FConexao;
    bool FMunicipioCliente = false;   // the client's municipality has a court code
};
