/*
 * Rebuilds the history of one record from its stored versions and lists, save by save, the fields
 * that changed. TabelaVersionada tells whether a table has the version columns; Carregar reads the
 * field list through LerCampos and then the versions, and Comparar works on those two lists in
 * memory. The lists are tied by position: text i of a version belongs to field i, so the fields
 * must be read first and both lists replaced together. Simplificar, CorAnterior and CorAtual keep
 * no state and only prepare texts and colours for display.
 */
#include "MemoriaComparacao.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CadastroPadrao.h"
#include "CatalogoBanco.h"
#include "ConjuntoDados.h"
#include "DicionarioDados.h"
#include "FuncoesMatematicas.h"
#include "FuncoesTexto.h"
#include "ServicosDicionario.h"

#include <QLocale>

namespace {

// NOT IN also drops a row whose TIPO_DADO is null, since SQL then finds the condition neither true
// nor false. The order by name also sets the order of the changed fields within one save.
const QString mcmp_SQLDicionario = QStringLiteral(
    "SELECT \n"
    "  DD.NOME_CAMPO,\n"
    "  DD.DESCRICAO_CAMPO,\n"
    "  DD.TIPO,\n"
    "  DD.TIPO_DADO,\n"
    "  DD.TAMANHO,\n"
    "  DD.DECIMAIS,\n"
    "  DD.TE_PARAMETROS,\n"
    "  DD.TABELA_EXTERNA,\n"
    "  DD.ASSOCIA_TABELA,\n"
    "  DD.CAMPO_RELACAO\n"
    "FROM UVE_DICIONARIO_DADOS DD\n"
    "WHERE (TABELA = :TABELA)\n"
    "  AND (DD.TIPO_DADO NOT IN (4,5))\n"
    "ORDER BY DD.NOME_CAMPO");

const QString mcmp_SQLUsuario =
    QStringLiteral("SELECT U.NOME_COMPLETO FROM UVE_USUARIOS U WHERE (U.CODIGO_USUARIO = :IDUSUARIO)");

const QString mcmp_RegistroAtual = QStringLiteral("Registro Atual(Sem Alterações)");

// The tag of a dictionary type letter; -100 for a letter that adds no field.
int mcmp_Tag(QChar tipo, int decimais, bool externa)
{
    // An empty type arrives as QChar() and takes the default. Decimals matter for N alone: N with
    // 2 decimals gives 8, which Simplificar rounds, while the same field tied to an external table
    // gives 3, because a description is compared there and not the number.
    switch (tipo.toUpper().unicode()) {
    case u'C': return 0;
    case u'S': return 1;
    case u'L': return 2;
    case u'D': return 7;
    case u'N': return decimais > 0 && !externa ? 8 : 3;
    case u'E': return 4;
    case u'M': return 5;
    case u'T': return 6;
    default: return -100;
    }
}

} // namespace

bool TComparacaoVersoes::TabelaVersionada(const QString &ATabela)
{
    for (const char *coluna : {"ID_USUARIO", "DT_ALTERACAO", "ID_PRINCIPAL"}) {
        if (!ExisteCampo(AliasPadrao, ATabela, QString::fromLatin1(coluna)))
            return false;
    }
    return true;
}

void TComparacaoVersoes::LerCampos(const QString &ATabela)
{
    // The entries with tag -1 are carried along but skipped by Comparar; Ativo has tag 2, so a
    // change of it is reported as Sim or Não. The spelling of Usuario, Atual and DSVersao matters:
    // Carregar matches them exactly to fill in values it works out itself.
    FCampos = {{QStringLiteral("Usuario"), QStringLiteral("Usuário"), -1},
               {QStringLiteral("Dt_Alteracao"), QStringLiteral("Data da Alteração"), -1},
               {QStringLiteral("Atual"), QStringLiteral("Atual"), -1},
               {QStringLiteral("DSVersao"), QStringLiteral("Versão"), -1},
               {QStringLiteral("Id_Usuario"), QStringLiteral("Usuário"), -1},
               {QStringLiteral("Ativo"), QStringLiteral("Ativo"), 2}};
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(mcmp_SQLDicionario);
    consulta.Vincular(QStringLiteral("TABELA"), ATabela);
    consulta.Executar();
    while (consulta.Proximo()) {
        const QString nome = consulta.Valor(QStringLiteral("NOME_CAMPO")).toString().trimmed();
        const QString tipo = consulta.Valor(QStringLiteral("TIPO")).toString().trimmed();
        const int tipoDado = consulta.Valor(QStringLiteral("TIPO_DADO")).toInt();
        const bool externa = !consulta.Valor(QStringLiteral("TABELA_EXTERNA")).toString().trimmed().isEmpty();
        const bool descritiva = !consulta.Valor(QStringLiteral("ASSOCIA_TABELA")).toString().trimmed().isEmpty();
        const int tag = mcmp_Tag(tipo.isEmpty() ? QChar() : tipo.at(0), consulta.Valor(QStringLiteral("DECIMAIS")).toInt(),
                                 externa);
        // ATIVO already stands among the fixed entries; a dictionary row for it would report the
        // same change twice.
        if (tag == -100 || nome.compare(QStringLiteral("ATIVO"), Qt::CaseInsensitive) == 0)
            continue;
        // A coded field is compared by the text its code stands for.
        const bool porDescricao = externa || descritiva || tipoDado == 2 || tipoDado == 18;
        // The text is looked for under the field's name plus L, as U001L for U001. A name the data
        // set does not have is no error: Carregar stores an empty text for it.
        FCampos.append({porDescricao ? nome + u'L' : nome, consulta.Valor(QStringLiteral("DESCRICAO_CAMPO")).toString(),
                        tag});
    }
}

QString TComparacaoVersoes::NomeUsuario(const QVariant &AIdUsuario) const
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(mcmp_SQLUsuario);
    consulta.Vincular(QStringLiteral("IDUSUARIO"), AIdUsuario);
    return consulta.ValorUnico().toString();
}

void TComparacaoVersoes::Carregar(const QString &ATabela, const QVariant &ARefOrigem, const QVariant &AIdPrincipal)
{
    // Cleared first, so that a failed Activate leaves no versions of an earlier record behind.
    FVersoes.clear();
    LerCampos(ATabela);
    TDicionario_Dados dicionario;
    dicionario.Table = ATabela;
    dicionario.KeyField = QStringLiteral("REFERENCIAL");
    dicionario.Options = TDicionario_Dados::ddAllFields | TDicionario_Dados::dddxLoadAllRecords;
    dicionario.SetCamposAdicionais(QStringLiteral("DT_ALTERACAO,ID_USUARIO,ATIVO"));
    dicionario.SetOrder(QStringLiteral("REFERENCIAL"));
    // Both keys are whole numbers of the program's own rows.
    dicionario.SetExternalFilter(QStringLiteral("(A.REF_ORIGEM = %1) AND (A.ID_PRINCIPAL = %2) AND (A.ATIVO IN (0, 1))")
                                     .arg(ARefOrigem.toLongLong())
                                     .arg(AIdPrincipal.toLongLong()));
    if (!dicionario.Activate())
        return;
    TConjuntoDados *dados = dicionario.GridDataSet();
    for (dados->Primeiro(); !dados->Fim(); dados->Proximo()) {
        TVersaoRegistro versao;
        versao.Ordem = FVersoes.size() + 1;
        const QVariant dtAlteracao = dados->Valor(QStringLiteral("DT_ALTERACAO"));
        const QVariant idUsuario = dados->Valor(QStringLiteral("ID_USUARIO"));
        // A row without a change date has not been replaced yet, so it is the current one and no
        // user is looked up for it.
        const bool atual = ValorNulo(dtAlteracao);
        versao.DtAlteracao = atual ? QDateTime() : dtAlteracao.toDateTime();
        versao.Usuario = atual ? mcmp_RegistroAtual : NomeUsuario(idUsuario);
        // Gives "1 - ANA - 05/03/2024" for a replaced version and "3 - Registro Atual(Sem
        // Alterações)" for the current one.
        versao.DSVersao = QString::number(versao.Ordem) + QStringLiteral(" - ") + versao.Usuario;
        if (!atual)
            versao.DSVersao += QStringLiteral(" - ") + versao.DtAlteracao.date().toString(QStringLiteral("dd/MM/yyyy"));
        // Each field appends exactly one text, even when its column is missing; otherwise the
        // later indexes would shift and Comparar would set different fields side by side.
        for (const TCampoVersao &campo : std::as_const(FCampos)) {
            if (campo.Nome == QStringLiteral("Usuario"))
                versao.Valores.append(versao.Usuario);
            else if (campo.Nome == QStringLiteral("Atual"))
                versao.Valores.append(atual ? QStringLiteral("1") : QStringLiteral("0"));
            else if (campo.Nome == QStringLiteral("DSVersao"))
                versao.Valores.append(versao.DSVersao);
            else
                versao.Valores.append(dados->IndiceCampo(campo.Nome) >= 0 ? TextoMemoria(dados->Valor(campo.Nome))
                                                                         : QString());
        }
        FVersoes.append(versao);
    }
    dicionario.Deactivate();
}

QList<TLinhaComparacao> TComparacaoVersoes::Comparar() const
{
    QList<TLinhaComparacao> linhas;
    // Three versions give two pairs, 1-2 and 2-3; a single version or none gives no lines.
    for (int k = 0; k + 1 < FVersoes.size(); ++k) {
        const TVersaoRegistro &esquerda = FVersoes.at(k);
        const TVersaoRegistro &direita = FVersoes.at(k + 1);
        for (int i = 0; i < FCampos.size(); ++i) {
            const TCampoVersao &campo = FCampos.at(i);
            // The texts are compared before trimming and rounding, so two values can differ here
            // and still look alike in the line, such as 1,001 and 1,002 under tag 8.
            if (campo.Tag < 0 || esquerda.Valores.at(i) == direita.Valores.at(i))
                continue;
            TLinhaComparacao linha;
            // The line carries the number and date of the older version, whose change date is the
            // moment it gave way to the next.
            linha.Versao = esquerda.Ordem;
            linha.DataAlteracao = esquerda.DtAlteracao.date();
            linha.DescricaoVersao = esquerda.DSVersao;
            linha.NomeCampo = campo.Nome.left(4);
            linha.DescricaoCampo = campo.Descricao;
            linha.TipoCampo = campo.Tag;
            linha.ValorAnterior = Simplificar(esquerda.Valores.at(i).trimmed(), campo.Tag);
            linha.ValorAtual = Simplificar(direita.Valores.at(i).trimmed(), campo.Tag);
            linhas.append(linha);
        }
    }
    return linhas;
}

QString TComparacaoVersoes::Simplificar(const QString &AValor, int ATag)
{
    // Empty stays empty instead of becoming Não, which keeps the emptiness that the colour
    // functions test for.
    if (AValor.isEmpty())
        return AValor;
    if (ATag == 1 || ATag == 2)
        return AValor.startsWith(u'S') || AValor.startsWith(u'1') ? QStringLiteral("Sim") : QStringLiteral("Não");
    if (ATag == 8) {
        QString numero = AValor;
        bool ok = false;
        // The thousands points go before the comma becomes the decimal point: 1.234,567 turns into
        // 1234.567 and is rounded to 1234.57. In the other order the decimal point would be
        // removed too. A text that is no number is returned as it came, hence the working copy.
        const double valor = numero.remove(u'.').replace(u',', u'.').toDouble(&ok);
        return ok ? ValorEmTexto(RoundDec(valor, 2)) : AValor;
    }
    return AValor;
}

TCorComparacao TComparacaoVersoes::CorAnterior(const QString &AAnterior, const QString &AAtual, bool AAlteracoes,
                                               bool AExclusoes)
{
    // This side is coloured only when it holds a value: A to B is an alteration, A to empty an
    // exclusion. An addition leaves it white.
    if (AAlteracoes && !AAnterior.isEmpty() && !AAtual.isEmpty() && AAnterior != AAtual)
        return TCorComparacao::Alteracao;
    if (AExclusoes && !AAnterior.isEmpty() && AAtual.isEmpty())
        return TCorComparacao::Exclusao;
    return TCorComparacao::Branco;
}

TCorComparacao TComparacaoVersoes::CorAtual(const QString &AAnterior, const QString &AAtual, bool AAdicoes,
                                            bool AAlteracoes)
{
    // The mirror of CorAnterior: empty to B is an addition, and an exclusion leaves this side
    // white. A kind that is not ticked also ends in white, as the two tests cannot both fit one
    // pair.
    if (AAdicoes && AAnterior.isEmpty() && !AAtual.isEmpty())
        return TCorComparacao::Adicao;
    if (AAlteracoes && !AAnterior.isEmpty() && !AAtual.isEmpty() && AAnterior != AAtual)
        return TCorComparacao::Alteracao;
    return TCorComparacao::Branco;
}
