/*
 * Finds what a bank reference number was issued for and shows it in two in-memory datasets.
 * Pesquisar reads the owners of the number from ZEQ_NUMERO and adds rows to FResultado for each,
 * either from a module's instalment or from a payment guide. CarregarConteudo and Registros come
 * after it and work on the current row of FResultado: the first fills FConteudo with the details
 * of a guide, the second reads the bank registration entries for that row's sequence. Registros
 * also depends on FNumero, which Pesquisar sets. Rows of guides are told from those of instalments
 * by a Referencial of -1.
 */
#include "BuscaNossoNumero.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Constantes.h"
#include "Excecoes.h"
#include "TabelasCarne.h"
#include "TabelasModulo.h"

#include <QDate>

namespace {

// Gives an empty text for a null status and the code itself for one outside the table, so an
// unknown status still shows. With a table of 10 entries, codes 0 to 9 give their texts and 12
// gives "12".
QString busca_TextoStatus(const TTabelaConstante &tabela, const QVariant &status)
{
    if (ValorNulo(status))
        return QString();
    const int codigo = status.toInt();
    return codigo >= 0 && codigo < tabela.Count() ? tabela.Texto(codigo) : QString::number(codigo);
}

// The instalment of a module with its carnê, tribute and register entry:
// %1 instalments, %2 carnês, %3 link to the carnê, %4 data table, %5 its
// reference column, %6 main table, %7 the main table's identifying column,
// %8 the data table's link to the main table, %9 the main table's key.
const QString busca_SQLParcela = QStringLiteral(
    "select c.AVISO, p.PARCELA, (select max(q.PARCELA) from %1 q where q.%3 = p.%3) as ULTIMA, p.VALOR, p.VLR_PAGO, "
    "t.DESCRICAO, m.%7 as INSCRICAO, p.STATUS, t.MODULO, c.REFERENCIAL, p.VENCIMENTO "
    "from %1 p join %2 c on c.REFERENCIAL = p.%3 left join ZEQ_TRIBUTOS t on t.TRIBUTO = c.TRIBUTO "
    "left join %4 d on d.%5 = c.REFERENCIAL_DADOS left join %6 m on m.%9 = d.%8 "
    "where p.REFERENCIAL = :PARCELA");

} // namespace

TBuscaNossoNumero::TBuscaNossoNumero() : FResultado(QStringLiteral("cdsResultado")), FConteudo(QStringLiteral("cdsConteudo"))
{
    // Defines one column and gives every Double column the money format. The rest of the class
    // reaches the columns by these names, so renaming one here means changing each DefinirValor
    // and Valor that uses it.
    const auto campo = [](TConjuntoDados &dados, const QString &nome, QMetaType::Type tipo, const QString &rotulo,
                          bool visivel = true) {
        TCampo definicao = NovoCampo(nome, tipo, rotulo, visivel);
        if (tipo == QMetaType::Double)
            definicao.FormatoExibicao = QStringLiteral(",0.00");
        dados.AdicionarCampo(definicao);
    };
    campo(FResultado, QStringLiteral("Inscricao"), QMetaType::QString, QStringLiteral("Inscrição"));
    campo(FResultado, QStringLiteral("Modulo"), QMetaType::QString, QStringLiteral("Módulo"));
    campo(FResultado, QStringLiteral("Aviso_Carne"), QMetaType::QString, QStringLiteral("Aviso"));
    campo(FResultado, QStringLiteral("Descricao"), QMetaType::QString, QStringLiteral("Tributo"));
    campo(FResultado, QStringLiteral("Parcelas"), QMetaType::QString, QStringLiteral("Parcela"));
    campo(FResultado, QStringLiteral("Valor"), QMetaType::Double, QStringLiteral("Valor"));
    campo(FResultado, QStringLiteral("Vlr_Pago"), QMetaType::Double, QStringLiteral("Valor Pago"));
    // The code is kept hidden beside its text in Situacao, because the same number is looked up in
    // a different table for a guide than for an instalment.
    campo(FResultado, QStringLiteral("Status"), QMetaType::Int, QStringLiteral("Status"), false);
    campo(FResultado, QStringLiteral("Situacao"), QMetaType::QString, QStringLiteral("Situação"));
    campo(FResultado, QStringLiteral("Referencial"), QMetaType::Int, QStringLiteral("Referencial Carnê"));
    campo(FResultado, QStringLiteral("Ref_Parcela"), QMetaType::Int, QStringLiteral("Ref. Parcela"));
    campo(FResultado, QStringLiteral("Sequencia"), QMetaType::Int, QStringLiteral("Sequência"));
    campo(FResultado, QStringLiteral("VENCIMENTO"), QMetaType::QDate, QStringLiteral("Vencimento"));
    campo(FResultado, QStringLiteral("ModuloGuia"), QMetaType::QString, QStringLiteral("Módulo da Guia"), false);
    // The data is created only once all the columns of the dataset are defined; the same holds for
    // FConteudo below.
    FResultado.CriarDados();

    campo(FConteudo, QStringLiteral("Aviso"), QMetaType::QString, QStringLiteral("Aviso"));
    campo(FConteudo, QStringLiteral("Parcelas"), QMetaType::QString, QStringLiteral("Parcelas"));
    campo(FConteudo, QStringLiteral("Descricao"), QMetaType::QString, QStringLiteral("Descrição"));
    campo(FConteudo, QStringLiteral("Valor"), QMetaType::Double, QStringLiteral("Valor"));
    campo(FConteudo, QStringLiteral("Correcao"), QMetaType::Double, QStringLiteral("Correção"));
    campo(FConteudo, QStringLiteral("Multa"), QMetaType::Double, QStringLiteral("Multa"));
    campo(FConteudo, QStringLiteral("Juros"), QMetaType::Double, QStringLiteral("Juros"));
    campo(FConteudo, QStringLiteral("Inscricao"), QMetaType::QString, QStringLiteral("Inscrição"));
    campo(FConteudo, QStringLiteral("Situacao"), QMetaType::QString, QStringLiteral("Situação"));
    campo(FConteudo, QStringLiteral("Modulo"), QMetaType::QString, QStringLiteral("Módulo"));
    campo(FConteudo, QStringLiteral("Carne"), QMetaType::Int, QStringLiteral("Carnê"));
    campo(FConteudo, QStringLiteral("Origem"), QMetaType::Int, QStringLiteral("Origem"));
    campo(FConteudo, QStringLiteral("Vencimento"), QMetaType::QDate, QStringLiteral("Vencimento"));
    FConteudo.CriarDados();
}

// Turns a registration status into text, with the tests in order of precedence. Status 0 gives
// "Aguardando Retorno" when no request is pending and "Aguardando Registro" when one is. The final
// statuses 2 to 6 win over a pending request, but 11 does not.
QString TBuscaNossoNumero::SituacaoRegistro(const QVariant &status, bool pedidoPendente)
{
    // A null status becomes -1, which matches none of the codes below, so it ends as an empty text
    // unless a request is pending.
    const int codigo = ValorNulo(status) ? -1 : status.toInt();
    if (codigo == 0 && !pedidoPendente)
        return QStringLiteral("Aguardando Retorno");
    switch (codigo) {
    case 2: return QStringLiteral("Recusado");
    case 3: return QStringLiteral("Registrado");
    case 4: return QStringLiteral("Liquidado sem registro");
    case 5: return QStringLiteral("Liquidado com registro");
    case 6: return QStringLiteral("Falha Critica");
    default: break;
    }
    if (pedidoPendente)
        return QStringLiteral("Aguardando Registro");
    if (codigo == 11)
        return QStringLiteral("Aguardando Aprovação");
    // A code without a text of its own is shown as a number: 7 with nothing pending gives "7".
    return ValorNulo(status) ? QString() : QString::number(codigo).left(16);
}

bool TBuscaNossoNumero::Pesquisar(const QString &digitos)
{
    {
        // Both datasets are renewed before the input is checked, so a refused or unknown number
        // does not leave the rows of the previous search on show.
        TControlesDesabilitados quietos(FResultado);
        FResultado.CriarDados();
    }
    {
        TControlesDesabilitados quietos(FConteudo);
        FConteudo.CriarDados();
    }
    bool convertido = false;
    // The conversion drops leading zeros, so "00012345" searches for 12345. Empty text, letters,
    // inner separators and values beyond 64 bits fail it and raise the error below.
    const qlonglong numero = digitos.trimmed().toLongLong(&convertido);
    if (!convertido)
        throw EKoltErro(QStringLiteral("Conteudo invalido para efetuar a busca"));
    // Kept for Registros, which needs the number again although no column of FResultado holds it.
    // It is set even when the search then finds no owner.
    FNumero = numero;

    // One number can have several owners, told apart by SEQUENCIA. They are all read into this
    // list first, so the owner query has ended before the queries for each row begin.
    QList<std::tuple<int, QString, int>> donos;
    {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("select SEQUENCIA, MODULO, REF_PARCELA from ZEQ_NUMERO where NUMERO = :NUMERO "
                                         "order by SEQUENCIA"));
        consulta.Vincular(QStringLiteral("NUMERO"), numero);
        consulta.Executar();
        while (consulta.Proximo())
            donos.append({consulta.Valor(0).toInt(), consulta.Valor(1).toString().trimmed(), consulta.Valor(2).toInt()});
    }
    if (donos.isEmpty())
        return false;
    TControlesDesabilitados quietos(FResultado);
    for (const auto &[sequencia, modulo, dono] : donos) {
        // For "ZEQ" the reference is that of a guide; for any other module it is that of an
        // instalment in the module's own tables.
        if (modulo == QLatin1String("ZEQ"))
            AdicionarGuia(dono, sequencia);
        else
            AdicionarParcelaModulo(modulo, dono, sequencia);
    }
    // Adding rows moves the current row, and the methods called next read from it, so the search
    // ends on the first result.
    FResultado.Primeiro();
    return true;
}

// Opens a row with the three values that are known even when the owner is not found. The row stays
// open for the caller to fill, and the caller has to end it with Gravar.
void TBuscaNossoNumero::NovaLinha(const QString &modulo, int parcela, int sequencia)
{
    FResultado.Adicionar();
    FResultado.DefinirValor(QStringLiteral("Modulo"), modulo);
    FResultado.DefinirValor(QStringLiteral("Ref_Parcela"), parcela);
    FResultado.DefinirValor(QStringLiteral("Sequencia"), sequencia);
}

// Adds one row for an instalment, whose tables and columns come from the module's dictionary
// entry. CarregarConteudo uses it too, with sequence 0, to describe the instalments inside a
// guide.
void TBuscaNossoNumero::AdicionarParcelaModulo(const QString &modulo, int parcela, int sequencia)
{
    const TDicInfo dic = DicCamposLink(modulo);
    const TTabelasCarne tabelas = TabelasCarne(modulo);
    // A module without a data table or a main table has no register to join. The carnê table and
    // its REFERENCIAL then take the register's places in the statement, so one SQL text serves
    // both cases.
    const bool semCadastro = dic.Tabela_Dados.isEmpty() || dic.Tabela_Principal.isEmpty();
    // Table and column names cannot be bound as parameters, so they are put into the text, those
    // of the dictionary through NomeSQL. The first call fills %1 to %8 and the second fills %9,
    // the only marker left; the order of the arguments must follow the list above the statement.
    const QString sql = busca_SQLParcela.arg(tabelas.Parcelas, tabelas.Carnes, tabelas.LigacaoCarne,
                                             NomeSQL(semCadastro ? tabelas.Carnes : dic.Tabela_Dados.trimmed()),
                                             NomeSQL(semCadastro ? QStringLiteral("REFERENCIAL") : dic.Campo_Dados_Ref.trimmed()),
                                             NomeSQL(semCadastro ? tabelas.Carnes : dic.Tabela_Principal.trimmed()),
                                             NomeSQL(semCadastro ? QStringLiteral("REFERENCIAL") : dic.Campo_Ident.trimmed()),
                                             NomeSQL(semCadastro ? QStringLiteral("REFERENCIAL") : dic.Campo_Dados_Link.trimmed()))
                            .arg(NomeSQL(semCadastro ? QStringLiteral("REFERENCIAL") : dic.Campo_Principal_Link.trimmed()));
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Vincular(QStringLiteral("PARCELA"), parcela);
    consulta.Executar();
    NovaLinha(modulo, parcela, sequencia);
    // When the instalment is missing, the row is still stored with its module, reference and
    // sequence, so the owner of the number can be seen.
    if (consulta.Proximo()) {
        const QVariant status = consulta.Valor(QStringLiteral("STATUS"));
        FResultado.DefinirValor(QStringLiteral("Aviso_Carne"), consulta.Valor(QStringLiteral("AVISO")).toString());
        // Shows the instalment against the highest one of its carnê: number 3 in a carnê whose
        // last is 12 gives "3/12".
        FResultado.DefinirValor(QStringLiteral("Parcelas"), QStringLiteral("%1/%2")
                                                              .arg(consulta.Valor(QStringLiteral("PARCELA")).toInt())
                                                              .arg(consulta.Valor(QStringLiteral("ULTIMA")).toInt()));
        FResultado.DefinirValor(QStringLiteral("Valor"), NumeroOuZero(consulta.Valor(QStringLiteral("VALOR"))));
        FResultado.DefinirValor(QStringLiteral("Vlr_Pago"), NumeroOuZero(consulta.Valor(QStringLiteral("VLR_PAGO"))));
        FResultado.DefinirValor(QStringLiteral("Descricao"), consulta.Valor(QStringLiteral("DESCRICAO")).toString());
        FResultado.DefinirValor(QStringLiteral("Inscricao"), consulta.Valor(QStringLiteral("INSCRICAO")).toString());
        FResultado.DefinirValor(QStringLiteral("Status"), status);
        FResultado.DefinirValor(QStringLiteral("Situacao"), busca_TextoStatus(vt_Status_Parcela, status));
        FResultado.DefinirValor(QStringLiteral("Referencial"), consulta.Valor(QStringLiteral("REFERENCIAL")));
        FResultado.DefinirValor(QStringLiteral("VENCIMENTO"), consulta.Valor(QStringLiteral("VENCIMENTO")).toDate());
    }
    FResultado.Gravar();
}

// Adds the row of a guide, which has no carnê, tribute or instalment number of its own.
void TBuscaNossoNumero::AdicionarGuia(int guia, int sequencia)
{
    TConsulta consulta(AliasPadrao);
    // The values are read by position below, so the order of these columns must not change alone.
    consulta.Preparar(QStringLiteral("select VALOR, STATUS, MODULO, VENCIMENTO, VALOR_PAGO from ZEQ_LOTE_PARCELAS "
                                     "where REFERENCIAL = :GUIA"));
    consulta.Vincular(QStringLiteral("GUIA"), guia);
    consulta.Executar();
    bool achou = false;
    while (consulta.Proximo()) {
        achou = true;
        const QVariant status = consulta.Valor(1);
        NovaLinha(QStringLiteral("ZEQ"), guia, sequencia);
        FResultado.DefinirValor(QStringLiteral("Aviso_Carne"), QStringLiteral("Guia"));
        FResultado.DefinirValor(QStringLiteral("Valor"), NumeroOuZero(consulta.Valor(0)));
        FResultado.DefinirValor(QStringLiteral("Status"), status);
        // The status of a guide is looked up in the carnê table of texts, not in the instalment
        // one.
        FResultado.DefinirValor(QStringLiteral("Situacao"), busca_TextoStatus(vt_Status_Carne, status));
        // The Modulo column already holds "ZEQ" for the guide, so the module stored in the guide
        // itself goes into a column of its own.
        FResultado.DefinirValor(QStringLiteral("ModuloGuia"), consulta.Valor(2).toString().trimmed());
        // This -1 marks the row as a guide that was found; CarregarConteudo loads details for no
        // other value.
        FResultado.DefinirValor(QStringLiteral("Referencial"), -1);
        FResultado.DefinirValor(QStringLiteral("VENCIMENTO"), consulta.Valor(3).toDate());
        FResultado.DefinirValor(QStringLiteral("Vlr_Pago"), NumeroOuZero(consulta.Valor(4)));
        FResultado.Gravar();
    }
    // A guide that is missing still gets a row, but without the -1, so no details are looked for.
    if (!achou) {
        NovaLinha(QStringLiteral("ZEQ"), guia, sequencia);
        FResultado.Gravar();
    }
}

// The details of the guide: carnê instalments (type 0) and debts (type 1)
// with their own values; judicial deposits (type 2) by their movement.
void TBuscaNossoNumero::CarregarConteudo()
{
    TControlesDesabilitados quietos(FConteudo);
    // FConteudo is renewed before the test below, so moving from a guide to an instalment row
    // empties the details.
    FConteudo.CriarDados();
    if (FResultado.rowCount() == 0 || FResultado.Valor(QStringLiteral("Referencial")).toInt() != -1)
        return;
    const int guia = FResultado.Valor(QStringLiteral("Ref_Parcela")).toInt();
    const QDate vencimentoGuia = FResultado.Valor(QStringLiteral("VENCIMENTO")).toDate();
    TConsulta detalhes(AliasPadrao);
    detalhes.Preparar(QStringLiteral("select TIPO, REF_ORIGEM, MODULO, VALOR, CORRECAO, MULTA, JUROS from ZEQ_LOTE_PARCELAS_DET "
                                     "where REF_LOTE = :GUIA order by REFERENCIAL"));
    detalhes.Vincular(QStringLiteral("GUIA"), guia);
    detalhes.Executar();
    while (detalhes.Proximo()) {
        const int tipo = detalhes.Valor(0).toInt();
        const int origem = detalhes.Valor(1).toInt();
        const QString modulo = detalhes.Valor(2).toString().trimmed();
        FConteudo.Adicionar();
        FConteudo.DefinirValor(QStringLiteral("Valor"), NumeroOuZero(detalhes.Valor(3)));
        FConteudo.DefinirValor(QStringLiteral("Correcao"), NumeroOuZero(detalhes.Valor(4)));
        FConteudo.DefinirValor(QStringLiteral("Multa"), NumeroOuZero(detalhes.Valor(5)));
        FConteudo.DefinirValor(QStringLiteral("Juros"), NumeroOuZero(detalhes.Valor(6)));
        FConteudo.DefinirValor(QStringLiteral("Modulo"), modulo);
        FConteudo.DefinirValor(QStringLiteral("Origem"), origem);
        // The due date of the guide is the default for its details; an instalment replaces it with
        // its own further down.
        FConteudo.DefinirValor(QStringLiteral("Vencimento"), vencimentoGuia);
        if (tipo == 0) {
            // A second object looks the instalment up, because AdicionarParcelaModulo adds to
            // FResultado: on this object it would put an extra row among the search results and
            // move away from the selected guide.
            TBuscaNossoNumero parcela;
            parcela.AdicionarParcelaModulo(modulo, origem, 0);
            TConjuntoDados &linha = parcela.Resultado();
            linha.Primeiro();
            // Only the descriptive columns are copied. The amounts stay those of the guide detail,
            // which can differ from the value of the instalment.
            FConteudo.DefinirValor(QStringLiteral("Aviso"), linha.Valor(QStringLiteral("Aviso_Carne")));
            FConteudo.DefinirValor(QStringLiteral("Parcelas"), linha.Valor(QStringLiteral("Parcelas")));
            FConteudo.DefinirValor(QStringLiteral("Descricao"), linha.Valor(QStringLiteral("Descricao")));
            FConteudo.DefinirValor(QStringLiteral("Inscricao"), linha.Valor(QStringLiteral("Inscricao")));
            FConteudo.DefinirValor(QStringLiteral("Situacao"), linha.Valor(QStringLiteral("Situacao")));
            FConteudo.DefinirValor(QStringLiteral("Carne"), linha.Valor(QStringLiteral("Referencial")));
            FConteudo.DefinirValor(QStringLiteral("Vencimento"), linha.Valor(QStringLiteral("VENCIMENTO")));
        } else if (tipo == 1) {
            TConsulta divida(AliasPadrao);
            divida.Preparar(QStringLiteral("select D016, D002, D019, D029 from KOLT_LDIVIDA where D000 = :DIVIDA"));
            divida.Vincular(QStringLiteral("DIVIDA"), origem);
            divida.Executar();
            // Set before the debt is read, so its number shows even if the row is missing. It is
            // cut to eight characters: 123456789 shows as "12345678".
            FConteudo.DefinirValor(QStringLiteral("Aviso"), QString::number(origem).left(8));
            if (divida.Proximo()) {
                const QString ajuizamento = divida.Valor(0).toString().trimmed();
                const bool inscrita = !ValorNulo(divida.Valor(1)) && divida.Valor(1).toInt() != 0;
                // The first match wins: "S" or "P" in D016 decides before D002 is looked at, and a
                // D002 that is null or 0 leaves "Cobranca Amigavel".
                FConteudo.DefinirValor(QStringLiteral("Descricao"),
                                       ajuizamento == QLatin1String("S")   ? QStringLiteral("Debito Ajuizado")
                                       : ajuizamento == QLatin1String("P") ? QStringLiteral("Debito Pre-Ajuizado")
                                       : inscrita                          ? QStringLiteral("Divida Ativa")
                                                                           : QStringLiteral("Cobranca Amigavel"));
                FConteudo.DefinirValor(QStringLiteral("Inscricao"), divida.Valor(2).toString());
                FConteudo.DefinirValor(QStringLiteral("Situacao"), busca_TextoStatus(vt_Status_DividaAtiva, divida.Valor(3)));
            }
        } else if (tipo == 2) {
            TConsulta deposito(AliasPadrao);
            deposito.Preparar(QStringLiteral("select ST_DEPOSITO_JUDICIAL, ID_EXECUCAO from KOLT_DEPOSITOS_JUDICIAIS "
                                             "where ID_DEPOSITO_JUDICIAL = :DEPOSITO"));
            deposito.Vincular(QStringLiteral("DEPOSITO"), origem);
            deposito.Executar();
            // A deposit has no carnê, so this column carries the deposit's own id, the same value
            // as Origem.
            FConteudo.DefinirValor(QStringLiteral("Carne"), origem);
            if (deposito.Proximo()) {
                // A null execution and an execution of 0 both count as none and give "Deposito";
                // any other id gives "Dep.Jud.".
                FConteudo.DefinirValor(QStringLiteral("Aviso"), ValorNulo(deposito.Valor(1)) || deposito.Valor(1).toInt() == 0
                                                                    ? QStringLiteral("Deposito")
                                                                    : QStringLiteral("Dep.Jud."));
                FConteudo.DefinirValor(QStringLiteral("Situacao"), deposito.Valor(0).toString());
            }
            // These zeros replace the amounts copied from the detail above, so a deposit shows
            // only its Valor.
            FConteudo.DefinirValor(QStringLiteral("Correcao"), 0.0);
            FConteudo.DefinirValor(QStringLiteral("Multa"), 0.0);
            FConteudo.DefinirValor(QStringLiteral("Juros"), 0.0);
        }
        FConteudo.Gravar();
    }
    FConteudo.Primeiro();
}

QList<TRegistroNossoNumero> TBuscaNossoNumero::Registros() const
{
    QList<TRegistroNossoNumero> registros;
    if (FResultado.rowCount() == 0)
        return registros;
    // The sequence comes from the current row and the number from the last search; both are
    // needed, as the same number may be held under several sequences.
    const int sequencia = FResultado.Valor(QStringLiteral("Sequencia")).toInt();
    TConsulta consulta(AliasPadrao);
    // PENDENTES counts the detail entries of this number that still have status 0. One or more of
    // them makes the request pending for SituacaoRegistro.
    consulta.Preparar(QStringLiteral("select r.*, (select count(*) from ZEQ_NUMERO_REGISTRO_DET p where p.SEQUENCIA = r.SEQUENCIA "
                                     "and p.NUMERO = r.NUMERO and p.STATUS = 0) as PENDENTES "
                                     "from ZEQ_NUMERO_REGISTRO r where r.SEQUENCIA = :SEQUENCIA and r.NUMERO = :NUMERO"));
    consulta.Vincular(QStringLiteral("SEQUENCIA"), sequencia);
    consulta.Vincular(QStringLiteral("NUMERO"), FNumero);
    consulta.Executar();
    while (consulta.Proximo()) {
        TRegistroNossoNumero registro;
        const QSqlRecord colunas = consulta.Registro();
        // The query selects every column of the table, so the list of fields follows the table
        // without a change here. Names are put in capitals so that they compare the same whatever
        // case the driver returns.
        for (int coluna = 0; coluna < colunas.count(); ++coluna) {
            const QString nome = colunas.fieldName(coluna).toUpper();
            // The count is an addition of this query and not a column of the registration, so it
            // is used for Situacao but kept out of Campos.
            if (nome != QLatin1String("PENDENTES"))
                registro.Campos.append({nome, consulta.Valor(coluna)});
        }
        registro.Situacao = SituacaoRegistro(consulta.Valor(QStringLiteral("STATUS")),
                                             consulta.Valor(QStringLiteral("PENDENTES")).toInt() > 0);
        registros.append(registro);
    }
    return registros;
}
