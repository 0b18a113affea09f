// Props and level objects: a base map lit by the main light, tinted by the
// geometry's modulate colour and outlined when the geometry asks for it.
float4x4 WorldViewProj : WORLDVIEWPROJECTION;
float4x4 World : WORLD;
float4 g_vFogRange : FOGRANGE;
float4 g_vFogColor : FOGCOLOR;
float4 LightDir = {0, 0, -1, 0};
float4 LightColor = {1, 1, 1, 1};
float4 AmbientColor = {0.3, 0.3, 0.3, 1};
float4 g_vModulateColor = {1, 1, 1, 1};
float4 g_vOutlineColor = {0, 0, 0, 1};
texture BaseMap < string NTM = "base"; >;
texture GlowMap < string NTM = "glow"; >;

#if DummyFlag2 != 0
#error MkMMaterial never compiles with DummyFlag2
#endif

vertexshader MkMVS(vec3 aPosition : POSITION, vec3 aNormal : NORMAL, vec2 aUV : TEXCOORD0)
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

pixelshader MkMPS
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
        oColour = vBase * (AmbientColor + LightColor * fLight);
#if HasModulateColor
        oColour *= g_vModulateColor;
#endif
#if IsOutlined
        oColour.rgb = mix(oColour.rgb, g_vOutlineColor.rgb, 0.25);
#endif
#if HasGlowMap
        oColour.rgb += texture(GlowMap, vUV).rgb;
#endif
        // Linear fog over the range the renderer gives (start, end).
        float fFog = g_vFogRange.y > g_vFogRange.x
                         ? clamp((vFogDepth - g_vFogRange.x) / (g_vFogRange.y - g_vFogRange.x), 0.0, 1.0)
                         : 0.0;
        oColour.rgb = mix(oColour.rgb, g_vFogColor.rgb, fFog);
    }
}

technique MkMMaterial < string classname = "MkMMaterial"; string shadername = "MkMMaterial"; >
{
    pass P0
    {
        ZEnable = true;
        ZWriteEnable = true;
        CullMode = CCW;
        VertexShader = MkMVS;
        PixelShader = MkMPS;
    }
}
