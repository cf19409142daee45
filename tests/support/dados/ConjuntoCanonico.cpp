#include "ConjuntoCanonico.h"

#include "Banco.h"
#include "DadosTeste.h"
#include "EntreguesTeste.h"

#include <QDate>
#include <QList>

namespace {

// Municipalities of the reference list.
constexpr int canonico_SaoPaulo = 3550308;
constexpr int canonico_RioDeJaneiro = 3304557;
// Banco do Brasil, code "001" of the reference list of banks.
constexpr int canonico_Banco = 1;
// The fixed accounts of tax and fee.
constexpr int canonico_ContaImposto = 1;
constexpr int canonico_ContaTaxa = 2;

struct TPessoasCanonicas
{
    int Dono = 0;           // owner of the first property
    int Empresa = 0;        // PONF businesses
    int Sucessora = 0;      // last business of the chain, WEXL fine
    int Associacao = 0;     // MURV carnê
    int Compromissario = 0; // promissory buyer of the second property
};

struct TImoveisCanonicos
{
    int ComDono = 0;
    int SemDono = 0;
    QString InscricaoComDono;
    QString InscricaoSemDono;
};

TPessoasCanonicas canonico_Pessoas(TDadosTeste &dados)
{
    TPessoasCanonicas pessoas;
    pessoas.Dono = dados.Pessoa(ConjuntoCanonico::NomeApostrofo);
    pessoas.Empresa = dados.Pessoa(ConjuntoCanonico::NomePorcento);
    pessoas.Sucessora = dados.Pessoa(ConjuntoCanonico::NomeSublinhado);
    pessoas.Associacao = dados.Pessoa(ConjuntoCanonico::NomeAcentos);
    pessoas.Compromissario = dados.Pessoa(ConjuntoCanonico::NomeCompromissario);
    dados.Endereco(pessoas.Dono, canonico_SaoPaulo, QStringLiteral("Rua da Consolação"), QStringLiteral("100"));
    dados.Endereco(pessoas.Empresa, canonico_RioDeJaneiro, QStringLiteral("Av. Rio Branco"), QStringLiteral("1"));
    dados.Endereco(pessoas.Sucessora, canonico_RioDeJaneiro, QStringLiteral("Rua do Ouvidor"), QStringLiteral("50"));
    dados.Endereco(pessoas.Associacao, canonico_SaoPaulo, QStringLiteral("Praça da Sé"), QStringLiteral("s/n"));
    dados.Endereco(pessoas.Compromissario, canonico_SaoPaulo, QStringLiteral("Rua Augusta"), QStringLiteral("7"));
    return pessoas;
}

TImoveisCanonicos canonico_Imoveis(TDadosTeste &dados, const TPessoasCanonicas &pessoas)
{
    TImoveisCanonicos imoveis;
    imoveis.InscricaoComDono = QStringLiteral("01.001.0001");
    imoveis.InscricaoSemDono = QStringLiteral("01.001.0002");
    imoveis.ComDono = dados.Imovel(imoveis.InscricaoComDono, pessoas.Dono);
    imoveis.SemDono = dados.Imovel(imoveis.InscricaoSemDono, 0, pessoas.Compromissario);
    return imoveis;
}

// The PONF chain 80 → 90 → 100 → 110: each names its predecessor (M059)
// and its successor (M060).
void canonico_Empresas(TDadosTeste &dados, const TPessoasCanonicas &pessoas)
{
    dados.Empresa(80, QStringLiteral("80"), pessoas.Empresa, 0, 90);
    dados.Empresa(90, QStringLiteral("90"), pessoas.Empresa, 80, 100);
    dados.Empresa(100, QStringLiteral("100"), pessoas.Empresa, 90, 110);
    dados.Empresa(110, QStringLiteral("110"), pessoas.Sucessora, 100, 0);
}

// Tribute "00" with its fine by days late: 1–30 and 31 on.
void canonico_Tributo(TDadosTeste &dados)
{
    const int regra = dados.Regra(QDate(2019, 1, 1));
    // Fine ("02"), ranges of days late (kind 0).
    dados.ExpressaoRegra(regra, 1, QStringLiteral("02"), 0, 1, 30, QStringLiteral("VALOR * 0.02"));
    dados.ExpressaoRegra(regra, 2, QStringLiteral("02"), 0, 31, 99999, QStringLiteral("VALOR * 0.10"));
    dados.Tributo(QStringLiteral("00"), QStringLiteral("IPTU"), QStringLiteral("Imposto Predial e Territorial"),
                  regra);
}

// IPTU carnê 2019 of the first property: single payment and three
// instalments at mixed statuses (open single, paid first, the other two in
// the debt register), movements tax 200 / fee 100. The first instalment was
// paid by two bank movements. Gives the carnê's instalments 1 to 3.
QList<int> canonico_CarneIptu(TDadosTeste &dados, const TPessoasCanonicas &pessoas, const TImoveisCanonicos &imoveis)
{
    TCarneTeste carne;
    carne.Dados = imoveis.ComDono;
    carne.Competencia = QStringLiteral("2019");
    carne.Status = 4;
    carne.Devedor = pessoas.Dono;
    carne.Aviso = 1901;
    carne.Entrega = QDate(2019, 1, 15);
    const int iptu = dados.Carne(carne);
    dados.Movimento(QStringLiteral("IPTU"), iptu, canonico_ContaImposto, 200.00);
    dados.Movimento(QStringLiteral("IPTU"), iptu, canonico_ContaTaxa, 100.00);
    dados.Parcela(QStringLiteral("IPTU"), iptu, 0, QDate(2019, 2, 10), 300.00, 0);
    const QList<int> parcelas{dados.Parcela(QStringLiteral("IPTU"), iptu, 1, QDate(2019, 3, 10), 100.00, 5),
                              dados.Parcela(QStringLiteral("IPTU"), iptu, 2, QDate(2019, 4, 10), 100.00, 11),
                              dados.Parcela(QStringLiteral("IPTU"), iptu, 3, QDate(2019, 5, 10), 100.00, 11)};
    dados.MovimentoBancario(QStringLiteral("IPTU"), parcelas[0], QDate(2019, 3, 8), 60.00);
    dados.MovimentoBancario(QStringLiteral("IPTU"), parcelas[0], QDate(2019, 3, 9), 40.00);
    return parcelas;
}

// Carnês of other modules that no debt holds: BLQ on the property's
// inscription, MURV, and the WEXL fine (its table made as the fines module
// makes it when installed).
void canonico_OutrosCarnes(TDadosTeste &dados, const TPessoasCanonicas &pessoas, const TImoveisCanonicos &imoveis)
{
    TCarneTeste blq;
    blq.Modulo = QStringLiteral("BLQ");
    blq.Dados = imoveis.ComDono;
    blq.Competencia = QStringLiteral("2019");
    blq.Devedor = pessoas.Dono;
    const int carneBlq = dados.Carne(blq);
    dados.Parcela(QStringLiteral("BLQ"), carneBlq, 1, QDate(2019, 6, 10), 50.00, 0);

    TCarneTeste murv;
    murv.Modulo = QStringLiteral("MURV");
    murv.Dados = 1;
    murv.Competencia = QStringLiteral("2020");
    murv.Devedor = pessoas.Associacao;
    const int carneMurv = dados.Carne(murv);
    dados.Parcela(QStringLiteral("MURV"), carneMurv, 1, QDate(2020, 3, 10), 75.00, 0);

    dados.Multa(pessoas.Sucessora, QStringLiteral("ABC1D23"), QDate(2021, 7, 1), 100.00);
}

TDividaTeste canonico_Divida(const QString &modulo, const QString &ano, int devedor, const QString &inscricao,
                             int status)
{
    TDividaTeste divida;
    divida.Modulo = modulo;
    divida.Ano = ano;
    divida.Devedor = devedor;
    divida.Inscricao = inscricao;
    divida.Status = status;
    return divida;
}

// Debts of 2019, 2019 and 2021 in one active agreement with a fee carnê
// and history; the first holds instalments 2 and 3 of the IPTU carnê.
// Gives the agreement.
TAcordoTeste canonico_AcordoAtivo(TDadosTeste &dados, const TPessoasCanonicas &pessoas,
                                  const TImoveisCanonicos &imoveis, const QList<int> &parcelasIptu)
{
    const TDividaTeste iptu2019 =
        canonico_Divida(QStringLiteral("IPTU"), QStringLiteral("2019"), pessoas.Dono, imoveis.InscricaoComDono, 0);
    const int primeira = dados.Divida(iptu2019, 200.00);
    dados.Detalhe(primeira, parcelasIptu[1], 2, {66.67, 33.33, QDate(2019, 4, 10)});
    dados.Detalhe(primeira, parcelasIptu[2], 3, {66.67, 33.33, QDate(2019, 5, 10)});
    const int ponf2019 = dados.Inscrever(canonico_Divida(QStringLiteral("PONF"), QStringLiteral("2019"),
                                                         pessoas.Empresa, QStringLiteral("80"), 0),
                                         {{150.00, 0.00, QDate(2019, 7, 10)}})
                             .Divida;
    const int iptu2021 = dados.Inscrever(canonico_Divida(QStringLiteral("IPTU"), QStringLiteral("2021"),
                                                         pessoas.Dono, imoveis.InscricaoComDono, 0),
                                         {{80.00, 20.00, QDate(2021, 3, 10)}})
                             .Divida;
    const QDate data(2022, 2, 1);
    const TAcordoTeste acordo = dados.Acordo({primeira, ponf2019, iptu2021}, {150.00, 150.00, 150.00}, 2, 1, data);
    dados.Movimento(QStringLiteral("KOLT"), acordo.Carne, canonico_ContaImposto, 363.34);
    dados.Movimento(QStringLiteral("KOLT"), acordo.Carne, canonico_ContaTaxa, 86.66);
    dados.CarneHonorarios(acordo.Carne, 45.00, QDate(2022, 3, 1));
    return acordo;
}

// The cancelled agreement of a debt of the property without owner (its
// debtor the promissory buyer): the debt is open again, its D012 0, and
// the history keeps the 0.25 it paid.
void canonico_AcordoCancelado(TDadosTeste &dados, const TPessoasCanonicas &pessoas, const TImoveisCanonicos &imoveis)
{
    const int divida = dados.Inscrever(canonico_Divida(QStringLiteral("IPTU"), QStringLiteral("2020"),
                                                       pessoas.Compromissario, imoveis.InscricaoSemDono, 0),
                                       {{90.00, 30.00, QDate(2020, 4, 10)}})
                           .Divida;
    dados.Acordo({divida}, {60.00, 60.00}, 6, 0, QDate(2021, 5, 3), 0.25);
    dados.AlterarDivida(divida, QStringLiteral("D012"), 0);
}

// An execution with court costs of each kind: "Q" (quantity times the
// motive's value), "A" (the motive's amount), "S" (no value). Gives it.
int canonico_Execucao(TDadosTeste &dados)
{
    const int execucao = dados.Execucao(0, QStringLiteral("0001234-56.2022.8.19.0001"), 2022);
    const QDate data(2022, 6, 1);
    dados.Tramitacao(execucao, dados.MotivoTramitacao(QStringLiteral("Diligências"), QStringLiteral("Q"), 2.50, 25),
                     4, data);
    dados.Tramitacao(execucao, dados.MotivoTramitacao(QStringLiteral("Custas iniciais"), QStringLiteral("A"), 50.00, 26),
                     0, data);
    dados.Tramitacao(execucao, dados.MotivoTramitacao(QStringLiteral("Despacho"), QStringLiteral("S"), 0, 0), 0, data);
    return execucao;
}

// One debt in every status the agreement does not give (2 to 6), and in
// the filing states "P" and "S"; the executed one has paid half.
void canonico_DividasPorStatus(TDadosTeste &dados, const TPessoasCanonicas &pessoas, const TImoveisCanonicos &imoveis,
                               int execucao)
{
    TDividaTeste executada =
        canonico_Divida(QStringLiteral("IPTU"), QStringLiteral("2018"), pessoas.Dono, imoveis.InscricaoComDono, 2);
    executada.Ajuizamento = QStringLiteral("S");
    executada.FracaoPaga = 0.5;
    executada.Execucao = execucao;
    dados.Inscrever(executada, {{100.00, 0.00, QDate(2018, 3, 10)}, {100.00, 0.00, QDate(2018, 4, 10)}});

    const int quitada = dados.Inscrever(canonico_Divida(QStringLiteral("PONF"), QStringLiteral("2018"),
                                                        pessoas.Empresa, QStringLiteral("90"), 3),
                                        {{40.00, 10.00, QDate(2018, 5, 10)}})
                            .Divida;
    dados.AlterarDivida(quitada, QStringLiteral("D038"), 1.0);

    // Cancelled by a clerk: its detail excluded, its instalment back open
    // in the origin module.
    TCarneTeste devolvido;
    devolvido.Dados = imoveis.ComDono;
    devolvido.Competencia = QStringLiteral("2016");
    devolvido.Devedor = pessoas.Dono;
    const int carne = dados.Carne(devolvido);
    const int parcela = dados.Parcela(QStringLiteral("IPTU"), carne, 1, QDate(2016, 3, 10), 70.00, 0);
    const int cancelada = dados.Divida(
        canonico_Divida(QStringLiteral("IPTU"), QStringLiteral("2016"), pessoas.Dono, imoveis.InscricaoComDono, 4),
        70.00);
    dados.Detalhe(cancelada, parcela, 1, {50.00, 20.00, QDate(2016, 3, 10)}, 2);
    dados.AlterarDivida(cancelada, QStringLiteral("CANCELAMENTO_MANUAL"), 1);

    dados.Inscrever(canonico_Divida(QStringLiteral("PONF"), QStringLiteral("2017"), pessoas.Empresa,
                                    QStringLiteral("100"), 5),
                    {{60.00, 0.00, QDate(2017, 5, 10)}});
    TDividaTeste suspensa =
        canonico_Divida(QStringLiteral("PONF"), QStringLiteral("2020"), pessoas.Sucessora, QStringLiteral("110"), 6);
    suspensa.Ajuizamento = QStringLiteral("P");
    dados.Inscrever(suspensa, {{25.00, 5.00, QDate(2020, 8, 10)}});
}

// A debt whose one detail carries the undivided amendment balance 150.37
// over tax 60 / fee 40; a debt whose detail of 1000.00 had three 10 %
// discounts (percentage discounts: no value, a compound 27.1 % on the
// detail). Gives the first (a debt guide covers it).
int canonico_DividasDeValor(TDadosTeste &dados, const TPessoasCanonicas &pessoas, const TImoveisCanonicos &imoveis)
{
    TCarneTeste carne;
    carne.Dados = imoveis.ComDono;
    carne.Competencia = QStringLiteral("2017");
    carne.Status = 8;
    carne.Devedor = pessoas.Dono;
    const int aditado = dados.Carne(carne);
    const int parcela = dados.Parcela(QStringLiteral("IPTU"), aditado, 1, QDate(2017, 3, 10), 100.00, 11);
    const int divida = dados.Divida(
        canonico_Divida(QStringLiteral("IPTU"), QStringLiteral("2017"), pessoas.Dono, imoveis.InscricaoComDono, 0),
        100.00);
    dados.Detalhe(divida, parcela, 1, {60.00, 40.00, QDate(2017, 3, 10)}, 0, ConjuntoCanonico::SaldoAditado);

    const TInscricaoTeste descontada = dados.Inscrever(
        canonico_Divida(QStringLiteral("PONF"), QStringLiteral("2020"), pessoas.Sucessora, QStringLiteral("110"), 0),
        {{1000.00, 0.00, QDate(2020, 3, 10)}});
    // Compound: 100 - 90 % of 90 % of 90 % of 100.
    for (int i = 0; i < 3; ++i)
        dados.Desconto(descontada.Divida, descontada.Parcelas[0], 10.0, 0, QDate(2022, 1, 10 + i));
    dados.TotaisDesconto(descontada.Divida, descontada.Parcelas[0], 0, 27.1);
    return divida;
}

// A calculated guide (status 1) of a debt (detail kind 1) and one of an
// agreement instalment (detail kind 0).
void canonico_Guias(TDadosTeste &dados, int divida, const TAcordoTeste &acordo)
{
    const int guiaDivida = dados.Guia(QStringLiteral("KOLT"), QDate(2022, 7, 29), 100.00, 1);
    dados.DetalheGuia(guiaDivida, 1, divida, QStringLiteral("KOLT"), 100.00);
    const int guiaAcordo = dados.Guia(QStringLiteral("KOLT"), QDate(2022, 3, 31), 150.00, 1);
    dados.DetalheGuia(guiaAcordo, 0, acordo.Parcelas[0], QStringLiteral("KOLT"), 150.00);
}

// Fiscal-unit rates, the book model, the formulas and the covenant.
void canonico_Tabelas(TDadosTeste &dados, const QList<int> &parcelasIptu)
{
    // A series of monthly rates summed over a period (kind 2).
    dados.UnidadeFiscal(QStringLiteral("TXJ"), QStringLiteral("Taxa de juros ao mês (%)"), 2);
    dados.ValorUnidadeFiscal(QStringLiteral("TXJ"), QDate(2021, 1, 1), 1.0);
    dados.ValorUnidadeFiscal(QStringLiteral("TXJ"), QDate(2021, 2, 1), 2.0);

    dados.ModeloLivro(1, 60, 4, 200);

    // Kinds 1 guide of debts, 2 update of debts, 3 agreement, 4 guide of
    // debts in execution.
    const QString tabela = QStringLiteral("KOLT_LDivida");
    dados.Formula(QStringLiteral("KOLT"), QStringLiteral("Guia de dívidas"), 1, QStringLiteral("VALOR"),
                  QStringLiteral("VALOR + MULTA + JUROS"), tabela);
    dados.Formula(QStringLiteral("KOLT"), QStringLiteral("Atualização"), 2, QStringLiteral("MULTA"),
                  QStringLiteral("VALOR * 0.02"), tabela);
    dados.Formula(QStringLiteral("KOLT"), QStringLiteral("Acordo"), 3, QStringLiteral("VALOR"),
                  QStringLiteral("VALOR"), tabela);
    dados.Formula(QStringLiteral("KOLT"), QStringLiteral("Guia em execução"), 4, QStringLiteral("VALOR"),
                  QStringLiteral("VALOR * 1.1"), tabela);

    const int sequencia = dados.Sequencia(QStringLiteral("Nosso número"));
    dados.Convenio(QStringLiteral("Convênio IPTU"), canonico_Banco, QStringLiteral("1234567"), sequencia);
    dados.Numero(sequencia, 1, QStringLiteral("IPTU"), parcelasIptu[0]);
    dados.Numero(sequencia, 2, QStringLiteral("IPTU"), parcelasIptu[1]);
}

} // namespace

void MontarConjuntoCanonico(const QString &conexao)
{
    TDadosTeste dados(conexao);
    // The fines table is made first: a change of the tables ends nothing
    // open on PostgreSQL, but Firebird wants it committed before its rows.
    dados.CriarTabelaMultas();
    // The set's formulas of each kind stand where a new database's shipped
    // ones would: the codes its suites know them by are the first.
    SemFormulasEntregues(conexao);
    TTransacao transacao(conexao);
    const TPessoasCanonicas pessoas = canonico_Pessoas(dados);
    const TImoveisCanonicos imoveis = canonico_Imoveis(dados, pessoas);
    canonico_Empresas(dados, pessoas);
    canonico_Tributo(dados);
    const QList<int> parcelasIptu = canonico_CarneIptu(dados, pessoas, imoveis);
    canonico_OutrosCarnes(dados, pessoas, imoveis);
    const TAcordoTeste acordo = canonico_AcordoAtivo(dados, pessoas, imoveis, parcelasIptu);
    canonico_AcordoCancelado(dados, pessoas, imoveis);
    canonico_DividasPorStatus(dados, pessoas, imoveis, canonico_Execucao(dados));
    canonico_Guias(dados, canonico_DividasDeValor(dados, pessoas, imoveis), acordo);
    canonico_Tabelas(dados, parcelasIptu);
    transacao.Confirmar();
}
