/*
 * Answers questions about modules and codes from three sources: a compiled-in dictionary of table
 * and column names, the code lists vt_Tipo_Carne and vt_TipoConta, and queries on AliasPadrao. The
 * dictionary path is a search by module code followed by a positional copy into a TDicInfo. The
 * database lookups bind their inputs as parameters and read the result at once, so no query
 * outlives its call. Nothing here keeps state of its own; the running module comes from
 * Info.Modulo where a function falls back on it.
 */
#include "TabelasModulo.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Constantes.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "FuncoesTexto.h"
#include "Info.h"

namespace {

// One module's names, in the order of the fields of TDicInfo.
struct tabmod_LinhaDic
{
    // DicCamposLink compares this code exactly, case included, and the first matching row wins.
    const char *Modulo;
    const char *Campos[17];
};

// "Referencial" is the usual reference column of the suite's tables.
constexpr tabmod_LinhaDic tabmod_Dicionario[] = {
    {"KOLT", {"KOLT_LDivida", "KOLT_LDivida", "D019", "D000", "D000", "D000", "D012", "KOLT_CARNES_1",
              "KOLT_Carnes", "KOLT_Parcelas", "KOLT_Movimentos", "D011", "D011L", "FALTA", "FALTA", "FALTA", "D029"}},
    {"IPTU", {"DRYX_Imoveis", "IPTU_Dados_Anuais", "I000", "Referencial", "Referencial_Imoveis", "Referencial",
              "Referencial", "IPTU_CARNES_1", "IPTU_Carnes", "IPTU_Parcelas", "IPTU_Movimentos", "I001", "I001L",
              "I002", "I007", "I008", "I012"}},
    {"PONF", {"DRYX_Mobiliario", "PONF_Dados_Anuais", "M000", "Referencial", "Referencial_Mobiliario",
              "Referencial", "Referencial", "PONF_CARNES_1", "PONF_Carnes", "PONF_Parcelas", "PONF_Movimentos",
              "M001", "M001L", "M015", "M019", "M020", "M005"}},
    {"NOCZ", {"DRYX_IMOVEIS", "NOCZ_Dados", "I000", "Referencial", "Referencial_Imoveis", "Referencial",
              "Referencial", "", "NOCZ_Carnes", "NOCZ_Parcelas", "NOCZ_Movimentos", "I001", "I001L", "FALTA",
              "FALTA", "FALTA", "FALTA"}},
    {"ZOC", {"ZOC_Cadastro_Guias", "ZOC_Cadastro_Guias", "Referencial", "Referencial", "Referencial",
             "Referencial", "Referencial", "ZOC_CARNES_G01", "ZOC_Carnes", "ZOC_Parcelas", "ZOC_Movimentos",
             "C001", "C001L", "FALTA", "FALTA", "FALTA", "C007"}},
    {"BLQ", {"BLQ_Cadastro", "BLQ_Cadastro", "M001", "Referencial", "Referencial", "Referencial", "Referencial",
             "BLQ_CARNES_1", "BLQ_Carnes", "BLQ_Parcelas", "BLQ_Movimentos", "M002", "M002L", "M003", "M004",
             "M005", "I012"}},
    {"TUVQ", {"TUVQ_ALUNOS", "TUVQ_DADOS_MES", "REFERENCIAL", "REFERENCIAL", "REF_ALUNO", "REFERENCIAL", "", "",
              "TUVQ_CARNES", "TUVQ_PARCELAS", "TUVQ_MOVIMENTOS", "REFERENCIAL", "", "", "", "", ""}},
    {"DAV", {"DAV_Controle_Carnes", "DAV_Controle_Carnes", "Referencial", "Referencial", "Referencial",
             "Referencial", "Referencial", "DAV_CARNES_GN", "DAV_Carnes", "DAV_Parcelas", "DAV_Movimentos",
             "id_pessoa", "FALTA", "FALTA", "FALTA", "FALTA", "FALTA"}},
    {"DAVZ", {"DAVZ_Falecidos", "DAVZ_Falecidos", "F001", "Referencial", "Referencial", "Referencial",
              "Referencial", "", "DAVZ_Carnes", "DAVZ_Parcelas", "DAVZ_Movimentos", "F013", "F013", "FALTA",
              "FALTA", "FALTA", "FALTA"}},
    {"JOX", {"JOX_Consumidores", "JOX_Dados_Mes", "C000", "Referencial", "C000", "CONTA", "Referencial", "",
             "JOX_Carnes", "JOX_Parcelas", "JOX_Movimentos", "C001", "C001L", "C004", "C008", "C009", "C026"}},
    {"WEXL", {"WEXL_Multas", "WEXL_Multas", "PLACA_VEICULO", "ID_MULTA", "ID_MULTA", "ID_MULTA", "ID_CARNE",
              "WEXL_CARNES_GN", "WEXL_Carnes", "WEXL_Parcelas", "WEXL_Movimentos", "ID_PESSOA", "FALTA", "FALTA",
              "FALTA", "FALTA", "ST_MULTA"}},
    {"VUR", {"HUL_Cadastro_Funcionarios", "HUL_Dados_Mes", "C000", "C000", "C000", "C000", "", "", "", "",
             "HUL_Movimentos", "C080", "C001", "", "", "", "NTEM"}},
    {"HULZ", {"HUL_Cadastro_Funcionarios", "HUL_Cadastro_Funcionarios", "C000", "C000", "C000", "C000", "", "",
              "", "", "HUL_Movimentos", "C080", "C001", "", "", "", "NTEM"}},
    {"RAKZ", {"RAKZ_Cadastro", "RAKZ_Cadastro", "C000", "C000", "C000", "C000", "NTEM", "", "", "", "", "NTEM",
              "NTEM", "NTEM", "NTEM", "NTEM", "NTEM"}},
};

// The suite's tax modules: the modules above that keep carnês.
const QString tabmod_ModulosTributarios =
    QStringLiteral("KOLT;IPTU;PONF;NOCZ;ZOC;BLQ;TUVQ;DAV;DAVZ;JOX;WEXL");

// The mapping is purely by position: index 0 becomes Tabela_Principal and index 16 Ativo. A column
// inserted in the middle of the dictionary must shift the indexes here and the entries of the rows
// together, or names land silently in the wrong field. Markers such as "FALTA" and "NTEM" are
// copied as they stand, so the caller has to test for them.
TDicInfo tabmod_DicInfoDaLinha(const tabmod_LinhaDic &linha)
{
    const auto campo = [&linha](int i) { return QString::fromLatin1(linha.Campos[i]); };
    TDicInfo info;
    info.Tabela_Principal = campo(0);
    info.Tabela_Dados = campo(1);
    info.Campo_Ident = campo(2);
    info.Campo_Dados_Ref = campo(3);
    info.Campo_Dados_Link = campo(4);
    info.Campo_Principal_Link = campo(5);
    info.Campo_Acordo = campo(6);
    info.Generator_Acordo = campo(7);
    info.Tabela_Carnes = campo(8);
    info.Tabela_Parcelas = campo(9);
    info.Tabela_Movimentos = campo(10);
    info.Pessoa = campo(11);
    info.DescNome = campo(12);
    info.Ref_Logra = campo(13);
    info.Numero = campo(14);
    info.Complemento = campo(15);
    info.Ativo = campo(16);
    return info;
}

// The codes of a list such as "'KOLT', 'IPTU'": blanks around each entry
// and one pair of quotes dropped, doubled quotes inside undone; empty
// entries skipped.
QStringList tabmod_CodigosDaLista(const QString &lista)
{
    // "'KOLT', 'IPTU'" splits into two entries; the second loses its leading blank first, so that
    // its quotes are found at the ends, and the result is KOLT and IPTU. An entry without quotes
    // is taken as it is.
    QStringList codigos;
    for (const QString &entrada : lista.split(u',')) {
        QString codigo = entrada.trimmed();
        // The length test keeps a lone quote, which both starts and ends with one, from passing as
        // a pair.
        if (codigo.size() >= 2 && codigo.startsWith(u'\'') && codigo.endsWith(u'\''))
            codigo = codigo.mid(1, codigo.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        // Tested after the quotes are removed, so that '' is skipped as well as a blank between
        // two commas.
        if (!codigo.isEmpty())
            codigos.append(codigo);
    }
    return codigos;
}

// The name of the carnê kind whose row carries the code; empty when none.
QString tabmod_NomeTipoCarne(int codigo)
{
    // Rows read "code;name". The ok test matters for code 0, because toInt also returns 0 for text
    // that is not a number and such a row would otherwise match.
    for (const QString &linha : vt_Tipo_Carne.Textos()) {
        bool ok = false;
        if (PegarTexto(linha, 0, u';').toInt(&ok) == codigo && ok)
            return PegarTexto(linha, 1, u';');
    }
    return QString();
}

} // namespace

TDicInfo DicCamposLink(const QString &Modulo)
{
    // An empty argument is replaced before the search, so the running module goes through the same
    // exact comparison.
    const QString modulo = Modulo.isEmpty() ? Info.Modulo : Modulo;
    for (const tabmod_LinhaDic &linha : tabmod_Dicionario) {
        if (modulo == QLatin1String(linha.Modulo))
            return tabmod_DicInfoDaLinha(linha);
    }
    return TDicInfo();
}

bool isTributario(const QString &AModulo)
{
    // The empty test is needed because contains answers true for an empty text. VUR, HULZ and RAKZ
    // have dictionary rows but are not in the list, so they answer false.
    return !AModulo.isEmpty() && tabmod_ModulosTributarios.contains(AModulo);
}

bool isTributario()
{
    return isTributario(Info.Modulo);
}

bool ExisteModulo(const QString &modulo)
{
    // The cast keeps a code longer than the column from raising "string
    // right truncation" on Firebird: it simply finds no row.
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select 1 from UVE_MODULOS where MODULO = %1")
                          .arg(TDialeto::DaConexao(consulta.Conexao()).TextoVinculado(QStringLiteral(":MODULO"), 63)));
    consulta.Vincular(QStringLiteral("MODULO"), modulo);
    consulta.Executar();
    // The existence of a row is the whole answer; the selected 1 is not read.
    return consulta.Proximo();
}

std::unique_ptr<TConjuntoDados> modulosDisponiveis(const QString &xModulos)
{
    // Each code of the list is bound as a parameter of its own, cast as in
    // ExisteModulo.
    const QStringList codigos = tabmod_CodigosDaLista(xModulos);
    // The dialect is needed while the SQL text is being built, before the query object exists.
    const TDialeto dialeto = TDialeto::DaConexao(AliasPadrao);
    QString sql = QStringLiteral("select MODULO from UVE_MODULOS");
    // With no usable code the filter is left out altogether and the result is every module, since
    // "in ()" is not valid SQL. A list holding only blanks or empty quotes therefore acts like an
    // empty one.
    if (!codigos.isEmpty()) {
        QStringList parametros;
        // Two codes give the parameters :MODULO0 and :MODULO1. The binding loop below builds the
        // same names from the same index, so both loops must change together.
        for (int i = 0; i < codigos.size(); ++i)
            parametros.append(dialeto.TextoVinculado(QStringLiteral(":MODULO%1").arg(i), 63));
        sql += QStringLiteral(" where MODULO in (%1)").arg(parametros.join(QStringLiteral(", ")));
    }
    sql += QStringLiteral(" order by MODULO");

    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    for (int i = 0; i < codigos.size(); ++i)
        consulta.Vincular(QStringLiteral("MODULO%1").arg(i), codigos.at(i));
    consulta.Executar();

    // The rows are copied into a data set that the caller owns and that no longer depends on the
    // query. The field has to be defined before CriarDados, and the data set before rows are
    // added.
    auto modulos = std::make_unique<TConjuntoDados>(QStringLiteral("modulosDisponiveis"));
    TCampo campo;
    campo.Nome = QStringLiteral("MODULO");
    campo.Tamanho = 4;
    modulos->AdicionarCampo(campo);
    modulos->CriarDados();
    while (consulta.Proximo()) {
        modulos->Adicionar();
        modulos->DefinirValor(QStringLiteral("MODULO"), consulta.Valor(0).toString());
        modulos->Gravar();
    }
    // Adding rows moves the current position, so the caller is handed the set placed on its first
    // row.
    modulos->Primeiro();
    return modulos;
}

QString BuscarDescricaoTabela(const QString &NomeTabela, const QString &Tipo)
{
    // The choice settles both the table and the comparison: with "T" the column and the name are
    // both put in upper case, otherwise the name must match TABELA as stored.
    const bool descricao = Tipo.toUpper() == QLatin1String("T");
    const QString sql =
        descricao ? QStringLiteral("select DESCRICAO from UVE_DESCRICAO_TABELAS where (upper(TABELA) = %1)")
                  : QStringLiteral("select DESCRICAO from UVE_DICIONARIO_TABELAS where (TABELA = %1)");
    try {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(
            sql.arg(TDialeto::DaConexao(consulta.Conexao()).TextoVinculado(QStringLiteral(":TABELA"), 255)));
        consulta.Vincular(QStringLiteral("TABELA"), descricao ? NomeTabela.toUpper() : NomeTabela);
        consulta.Executar();
        if (!consulta.Proximo())
            return QString();
        return consulta.Valor(0).toString();
    } catch (const EKoltErro &) {
        // A failed read looks the same to the caller as a missing description, so a lookup made
        // only for display does not interrupt the work.
        return QString();
    }
}

QString BuscarDesTipoCarne(int Codigo)
{
    // Code 15 is kind 0 and code 17 is kind 2, each with the suffix; codes 0 to 14 are looked up
    // unchanged.
    if (Codigo > 14)
        return tabmod_NomeTipoCarne(Codigo - 15) + QStringLiteral(" Retroativo");
    return tabmod_NomeTipoCarne(Codigo);
}

QString BuscarDesTipoConta(const QString &Modulo, int Codigo)
{
    // Field 0 of the row is the module code itself, never a kind's name.
    if (Codigo < 0)
        return QString();
    // The names start at field 1, so kind 0 reads field 1 and kind 2 reads field 3.
    return PegarTexto(LinhaDoModulo(vt_TipoConta, Modulo), Codigo + 1, u';');
}

bool POSSUI_SANCAO(int idPessoa)
{
    // A row for the person is enough; none of its contents is examined. Database errors reach the
    // caller.
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select IDPESSOA from API_PESSOA_SANCAO where IDPESSOA = :IDPESSOA"));
    consulta.Vincular(QStringLiteral("IDPESSOA"), idPessoa);
    consulta.Executar();
    return consulta.Proximo();
}

QString TrazerElementoVetor(const QStringList &Vetor, int Numero)
{
    // Codes are converted in list order up to the match, so a bad code before the match throws
    // while one after it is not noticed. For Numero 3, "3;Pago" gives "Pago" and "3;a;b" gives
    // "a;b", as only the first separator counts. A matching element without a separator gives an
    // empty text, not "N/D".
    for (const QString &elemento : Vetor) {
        const qsizetype separador = elemento.indexOf(u';');
        const QString codigo = separador < 0 ? elemento : elemento.left(separador);
        bool ok = false;
        const int numero = codigo.trimmed().toInt(&ok);
        if (!ok)
            throw EErroConversao(QStringLiteral("\"%1\" não é um número inteiro válido.").arg(codigo));
        if (numero == Numero)
            return separador < 0 ? QString() : elemento.mid(separador + 1);
    }
    return QStringLiteral("N/D");
}

int pos_vetor(const QString &texto, const QStringList &vetor)
{
    // The whole element must match, case included.
    return static_cast<int>(vetor.indexOf(texto));
}
