#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// Writes the rows of a test scenario, one statement per row, through
// TConsulta with bound values, on the connection it is given. Every method
// writes one row (or one small group that only makes sense together) and
// returns its key; keys are the table's highest plus one, so scenarios can
// be added on top of a database that already holds others.
//
// Module codes name the tables the way the program forms them: the code
// followed by "_CARNES", "_PARCELAS", "_MOVIMENTOS". MURV's instalments
// point to their carnê by REF_CARNE, every other module's by
// REFERENCIAL_CARNE.

// A carnê of any module.
struct TCarneTeste
{
    QString Modulo = QStringLiteral("IPTU");
    int Dados = 0;              // REFERENCIAL_DADOS: the property, business, debt...
    QString Tributo = QStringLiteral("00");
    QString Competencia;        // "2019"
    int Status = 0;
    int Devedor = 0;
    int TipoCarne = 0;          // 0: none
    int Aviso = 0;
    QDate Entrega;
};

// A debt of KOLT_LDIVIDA. D009 and D010 start at the sum of its details
// (Inscrever); the other columns are as given.
struct TDividaTeste
{
    QString Modulo = QStringLiteral("IPTU");   // D001
    QString Ano;                               // D004, D028
    int Devedor = 0;                           // D011
    QString Inscricao;                         // D019
    QString Tributo = QStringLiteral("00");    // D020
    int Status = 0;                            // D029
    QString Ajuizamento = QStringLiteral("N"); // D016
    double FracaoPaga = 0;                     // D038
    int Execucao = 0;                          // ID_EXECUCAO; 0: none
};

// An origin instalment of a debt: its tax and fee parts.
struct TParcelaOrigemTeste
{
    double Imposto = 0;
    double Taxa = 0;
    QDate Vencimento;
};

// What Inscrever wrote.
struct TInscricaoTeste
{
    int Divida = 0;
    int Carne = 0;
    QList<int> Parcelas;
};

// What Acordo wrote: the agreement carnê and its instalments.
struct TAcordoTeste
{
    int Carne = 0;
    QList<int> Parcelas;
};

class TDadosTeste
{
public:
    explicit TDadosTeste(const QString &conexao);

    // Persons and addresses (municipalities are the reference list's).
    int Pessoa(const QString &nome);
    int Endereco(int pessoa, int municipio, const QString &logradouro, const QString &numero);

    // Register entries of the tax modules. A property's promissory buyer is
    // kept as the text of the person's id (the column is text).
    int Imovel(const QString &inscricao, int dono, int compromissario = 0);
    int Empresa(int referencial, const QString &inscricao, int pessoa, int antecessora = 0, int sucessora = 0);

    // Carnês, instalments and account movements of any module.
    int Carne(const TCarneTeste &carne);
    int Parcela(const QString &modulo, int carne, int numero, const QDate &vencimento, double valor, int status);
    void Movimento(const QString &modulo, int carne, int conta, double valor);

    // Debts and their origin instalments.
    int Divida(const TDividaTeste &divida, double valorInicial);
    void Detalhe(int divida, int parcela, int numero, const TParcelaOrigemTeste &origem, int status = 0,
                 double saldoAditado = 0);
    // A discount of an origin instalment: a value (percentage 0) or a
    // percentage (value 0), not reversed.
    int Desconto(int divida, int parcela, double porcentagem, double valor, const QDate &lancamento);
    // The discount totals kept on the detail: the sum of its value
    // discounts (0: none, kept as null) and the compound percentage.
    void TotaisDesconto(int divida, int parcela, double valor, double porcentagem);
    // An inscription as the inscription routine leaves it: a carnê of the
    // debt's module at status 8 (in the debt register), one instalment per
    // origin at status 11, and the debt with one active detail for each,
    // D009 = D010 = the sum of their parts.
    TInscricaoTeste Inscrever(const TDividaTeste &divida, const QList<TParcelaOrigemTeste> &origens);

    // Sets one column of a debt (the column is the caller's own text).
    void AlterarDivida(int divida, const QString &coluna, const QVariant &valor);

    // Agreements: the agreement carnê (KOLT_CARNES, REFERENCIAL_DADOS the
    // first debt), its instalments at status 0, and for every debt D012 and
    // D022 set, D029 as given, and a history row with the paid value.
    TAcordoTeste Acordo(const QList<int> &dividas, const QList<double> &parcelas, int statusCarne,
                        int statusDividas, const QDate &data, double valorQuitado = 0);
    void HistoricoAcordo(int acordo, int divida, const QDate &data, double valorQuitado);
    // The fee carnê of an agreement: a KOLT carnê of the same
    // REFERENCIAL_DADOS with one instalment, named by the agreement's HONO.
    int CarneHonorarios(int acordo, double valor, const QDate &vencimento);

    // Executions and their court costs.
    int Execucao(int status, const QString &processo, int ano);
    int MotivoTramitacao(const QString &descricao, const QString &possuiValor, double valor, int conta);
    int Tramitacao(int execucao, int motivo, double valor, const QDate &data);
    // Sets one column of an execution (the column is the caller's own text).
    void AlterarExecucao(int execucao, const QString &coluna, const QVariant &valor);
    // The execution batch a process came from (closed, pre-filed), set on
    // the process; an item of it for a debt under a grouping.
    int LoteDoProcesso(int execucao);
    int ItemLote(int lote, int divida, int grupo);
    // An event of an electronic process (type 9: a debt left it) at the
    // state given; peticionado: a petition used it.
    int EventoProcesso(int execucao, int tipo, int origem, int estado, bool peticionado);
    // A party of a process (its order, the person, TP_PESSOA), an
    // attorney's office staff member linked to a user, and a petition of
    // the process in a new lot (ST_PETICAO_LOTE as given) whose new model
    // prints the layout.
    void ParteProcesso(int execucao, int parte, int pessoa, int tipo);
    int Procurador(const QString &nome, int usuario, bool ativo);
    int Peticao(int execucao, int situacaoLote, int layout);

    // Payment guides and their details (TIPO of the detail as given).
    int Guia(const QString &modulo, const QDate &vencimento, double valor, int status);
    int DetalheGuia(int guia, int tipo, int origem, const QString &modulo, double valor);

    // A bank movement that paid an instalment.
    int MovimentoBancario(const QString &modulo, int parcela, const QDate &data, double valor);

    // Tributes and their rules; an expression of a rule for a range of days.
    int Regra(const QDate &inicio);
    void ExpressaoRegra(int regra, int ordem, const QString &id, int tipo, int faixaInicio, int faixaFim,
                        const QString &expressao);
    void Tributo(const QString &codigo, const QString &modulo, const QString &descricao, int regra);

    // Fiscal units and their values in time.
    // Kind 0: a series of unit values; 1 and 2: of percentage rates,
    // compounded or summed over a period.
    void UnidadeFiscal(const QString &sigla, const QString &descricao, int tipo);
    void ValorUnidadeFiscal(const QString &sigla, const QDate &vigencia, double valor);

    // Book models, formulas, covenants and their number sequences.
    int ModeloLivro(int modelo, int linhasPagina, int linhasRegistro, int paginas);
    // A formula of one line.
    int Formula(const QString &modulo, const QString &nome, int tipo, const QString &resultado,
                const QString &expressao, const QString &tabela = QString());
    int Sequencia(const QString &descricao);
    void Numero(int sequencia, int numero, const QString &modulo, int parcela);
    int Convenio(const QString &descricao, int banco, const QString &convenio, int sequencia);

    // The traffic fines table with the vehicles' description tables, as the
    // fines module makes them when installed (the base does not hold them),
    // and a fine at status 0 (not inscribed).
    void CriarTabelaMultas();
    int Multa(int pessoa, const QString &placa, const QDate &infracao, double valor);
    // The value columns of the fines (fiscal units, paid fraction,
    // reference value, classification), as the batch inscription reads
    // them; then a fine at status 0 with its value columns.
    void ColunasValorMultas();
    int MultaValorada(int pessoa, const QString &renavam, const QDateTime &infracao, int valorUfir,
                      double fracaoPaga, double referencia);
    // A row of the execution block list: the person blocked for the
    // purposes (bit sum: 1 carnê generation, 2 debt inscription, 4 lawsuit).
    void BloquearPessoa(int pessoa, int finalidades);

    // The generated edit pages of a register: a section of the table's
    // dictionary, and a field placed on it at pixel positions (its
    // dictionary row made when the table's dictionary lacks it).
    void SecaoDicionario(const QString &tabela, int secao, const QString &nome);
    void CampoNaSecao(const QString &tabela, const QString &campo, const QString &descricao, const QString &tipo,
                      int secao, int topo, int esquerda, int largura);

    // Runs a statement of the builder's own text as it stands (the tables a
    // scenario creates, as an installed module would).
    void Executar(const QString &sql);

private:
    using TColunas = QList<QPair<QString, QVariant>>;

    void Inserir(const QString &tabela, const TColunas &colunas);
    int ProximaChave(const QString &tabela, const QString &coluna);

    QString FConexao;
};
