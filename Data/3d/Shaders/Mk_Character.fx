// Characters: a base map lit by the main light, with a glow map that adds
// light of its own and the team's modulate colour.
float4x4 WorldViewProj : WORLDVIEWPROJECTION;
float4x4 World : WORLD;
float4 g_vFogRange : FOGRANGE;
float4 g_vFogColor : FOGCOLOR;
float4 LightDir = {0, 0, -1, 0};
float4 LightColor = {1, 1, 1, 1};
float4 AmbientColor = {0.35, 0.35, 0.35, 1};
float4 g_vModulateColor = {1, 1, 1, 1};
float4 g_vOutlineColor = {1, 1, 1, 1};
// The look's colours, weighed by the customiser mask's red, green and blue.
float4 g_vColorR = {1, 1, 1, 1};
float4 g_vColorG = {1, 1, 1, 1};
float4 g_vColorB = {1, 1, 1, 1};
texture BaseMap < string NTM = "base"; >;
texture GlowMap < string NTM = "glow"; >;
texture CustomizerMap < string NTM = "shader"; int NTMIndex = 3; >;

#if NbBonesPerVertex > 4
#error at most four bones per vertex
#endif

vertexshader CharacterVS(vec3 aPosition : POSITION, vec3 aNormal : NORMAL, vec2 aUV : TEXCOORD0)
{
    out vec3 vNormal;
    out vec2 vUV;
    out float vFogDepth;
    void main()
    {
        vNormal = mat3(World) * aNormal;
        vUV = aUV;
        gl_Position = WorldViewProj * vec4(aPosition, 1.0);
        vFogDepth = gl_Position.w;
    }
}

pixelshader CharacterPS
{
    in vec3 vNormal;
    in vec2 vUV;
    out vec4 oColour;
    in float vFogDepth;
    void main()
    {
        float fLight = max(dot(normalize(vNormal), -LightDir.xyz), 0.0);
        vec4 vBase = vec4(1.0);
#if HasBaseMap
        vBase = texture(BaseMap, vUV);
#endif
#if HasShaderMap3
        vec3 vMask = texture(CustomizerMap, vUV).rgb;
        vec3 vTint = vMask.r * g_vColorR.rgb + vMask.g * g_vColorG.rgb + vMask.b * g_vColorB.rgb +
                     vec3(1.0 - clamp(vMask.r + vMask.g + vMask.b, 0.0, 1.0));
        vBase.rgb *= vTint;
#endif
        // The light colours the surface; its alpha stays the texture's.
        oColour = vec4(vBase.rgb * (AmbientColor.rgb + LightColor.rgb * fLight), vBase.a);
#if HasGlowMap
        oColour.rgb += texture(GlowMap, vUV).rgb;
#endif
#if HasModulateColor
        oColour *= g_vModulateColor;
#endif
#if IsOutlined
        oColour.rgb = mix(oColour.rgb, g_vOutlineColor.rgb, 0.25);
#endif
        // Linear fog over the range the renderer gives (start, end).
        float fFog = g_vFogRange.y > g_vFogRange.x
                         ? clamp((vFogDepth - g_vFogRange.x) / (g_vFogRange.y - g_vFogRange.x), 0.0, 1.0)
                         : 0.0;
        oColour.rgb = mix(oColour.rgb, g_vFogColor.rgb, fFog);
    }
}

technique Mk_Character < string classname = "Mk_Character"; string shadername = "Mk_Character"; >
{
    pass P0
    {
        ZEnable = true;
        ZWriteEnable = true;
#if HasModulateColor
        // A faded character (an invisible one) is mixed over what is behind it.
        AlphaBlendEnable = true;
#endif
        CullMode = CCW;
        VertexShader = CharacterVS;
        PixelShader = CharacterPS;
    }
}
